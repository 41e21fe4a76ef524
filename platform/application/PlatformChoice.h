#pragma once

// Which of Qt's platform plugins the program asks for before Qt starts.

// Where there is an X display (DISPLAY set; on a Wayland desktop, XWayland's) and
// QT_QPA_PLATFORM names no platform, asks for xcb, which Qt would otherwise pass over for its
// Wayland plugin on a Wayland desktop: through X the window opens where its layout puts it,
// which Wayland lets no window choose, and the watch on its X window works. A -platform
// argument still wins, as it does over QT_QPA_PLATFORM.
void PreferX11();
