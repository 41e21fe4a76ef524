# Shell functions for checks that run the real program on a private X server. Source this file.
# Sourcing it clears what the caller's desktop would hand the program (a Wayland session, Qt's
# platform, scale, style and theme settings, an input method), so the program under test sees
# only the server the check started.
#   xvfb_start [WxHxDEPTH]  starts Xvfb on a free display; exports DISPLAY and QT_QPA_PLATFORM=xcb,
#                           sets XVFB_PID
#   wm_start                starts openbox on it and waits until it manages new windows; sets
#                           WM_PID
#   wait_for_window NAME    prints the id of the first window titled NAME (waits up to 30 s, then
#                           fails saying so)
#   wait_for_windows PID N  waits up to 10 s until process PID shows N windows
#   wait_until_idle PID     waits up to 60 s until process PID has used no CPU for 0.2 s
#   click_close_control WIN clicks the close button openbox draws on WIN's title bar, and waits
#                           until openbox has handled the click
#   wait_for_exit PID       waits up to 10 s for child PID to end; sets status to its exit status,
#                           or to "hung" after killing it
#   vacant_display          prints a display number no server has, far above those Xvfb picks
#   accessibility_start     starts an accessibility bus on the session bus, enabled, and its
#                           registry, for the program started next; sets A11Y_PID
#   accessibility_stop      ends that bus
#   xvfb_stop               ends the window manager and the server
# X11_WAIT_SCALE (default 1) multiplies the waits' limits, for a program that runs slower, such
# as one built with the sanitizers.

# Under AddressSanitizer: libxkbcommon-x11 copies the X server's atom names with strndup of their
# exact length (they carry no NUL), which strict_string_checks reports though nothing past the
# reply is read. Later flags override earlier ones.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

unset DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP \
    DESKTOP_SESSION XMODIFIERS QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_QPA_GENERIC_PLUGINS \
    QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_USE_PHYSICAL_DPI QT_FONT_DPI \
    QT_IM_MODULE QT_LOGGING_RULES QT_MESSAGE_PATTERN QT_FATAL_WARNINGS QT_XCB_GL_INTEGRATION \
    QT_XCB_NO_XI2 QT_XCB_FORCE_SOFTWARE_OPENGL QT_XKB_CONFIG_ROOT
X11_WAIT_SCALE=${X11_WAIT_SCALE:-1}
x11_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Prints N times X11_WAIT_SCALE.
scaled() { echo $(($1 * X11_WAIT_SCALE)); }

xvfb_start() {
    local ready errors end=$((SECONDS + $(scaled 30)))
    ready=$(mktemp)
    errors=$(mktemp)
    # -displayfd picks a free display and writes its number once the server accepts clients.
    # -noreset: a server resets when its last client leaves, closing a client that connects
    # meanwhile, so a program started just after a probe such as xdotool could not connect.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$ready" 2>"$errors" &
    XVFB_PID=$!
    # A loaded machine can take seconds to start a server, so the limit is wide.
    while [ ! -s "$ready" ] && kill -0 "$XVFB_PID" 2>/dev/null && ((SECONDS < end)); do
        sleep 0.05
    done
    if [ ! -s "$ready" ]; then
        if kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start within $(scaled 30) s" >&2
        else
            wait "$XVFB_PID"
            echo "Xvfb ended at its start with status $?" >&2
            XVFB_PID=
        fi
        sed 's/^/    Xvfb: /' "$errors" >&2
        rm -f "$ready" "$errors"
        return 1
    fi
    DISPLAY=:$(head -n1 "$ready")
    export DISPLAY QT_QPA_PLATFORM=xcb
    rm -f "$ready" "$errors"
}

wm_start() {
    local attempt
    # openbox has been seen to end at its start, status 1 and no word, on a loaded machine.
    for attempt in 1 2 3; do
        wm_start_once && return 0
        [ -n "$WM_PID" ] && return 1 # it runs, but never managed a window
    done
    return 1
}

wm_start_once() {
    local output end=$((SECONDS + $(scaled 30)))
    output=$(mktemp)
    openbox --sm-disable >"$output" 2>&1 &
    WM_PID=$!
    while kill -0 "$WM_PID" 2>/dev/null && ((SECONDS < end)); do
        # It names a check window once it has taken the screen, while it may still be starting.
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; then
            rm -f "$output"
            /usr/bin/python3 "$x11_dir/wait_for_window_manager.py" manages
            return
        fi
        sleep 0.05
    done
    if kill -0 "$WM_PID" 2>/dev/null; then
        echo "openbox did not start within $(scaled 30) s" >&2
    else
        wait "$WM_PID"
        echo "openbox ended at its start with status $?" >&2
        WM_PID=
    fi
    sed 's/^/    openbox: /' "$output" >&2
    rm -f "$output"
    return 1
}

wait_for_window() {
    # A loaded machine can take seconds to start the program, so the limit is wide.
    local found end=$((SECONDS + $(scaled 30)))
    # A search fails when a window it looks at goes meanwhile, as some do at a program's start.
    while ((SECONDS < end)); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.05
    done
    echo "no window titled $1 within $(scaled 30) s" >&2
    return 1
}

wait_for_windows() {
    local i
    for ((i = 0; i < $(scaled 200); ++i)); do
        [ "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l)" -eq "$2" ] && return 0
        sleep 0.05
    done
    echo "process $1 did not show $2 windows" >&2
    return 1
}

wait_until_idle() {
    local before after i
    for ((i = 0; i < $(scaled 300); ++i)); do
        before=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 1
        sleep 0.2
        after=$(awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null) || return 1
        [ "$before" = "$after" ] && return 0
    done
    echo "process $1 stayed busy" >&2
    return 1
}

click_close_control() {
    local x y width title
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    width=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    # _NET_FRAME_EXTENTS is left, right, top, bottom; the buttons are squares at the title's right.
    title=$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $5}')
    xdotool mousemove $((x + width - title / 2)) $((y - title / 2)) click 1
    # Once openbox has handled the click, the program has been asked to close, before any key
    # sent later reaches it.
    /usr/bin/python3 "$x11_dir/wait_for_window_manager.py" handled
}

wait_for_exit() {
    local i
    for ((i = 0; i < $(scaled 200); ++i)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$1" 2>/dev/null; then
        kill -KILL "$1"
        wait "$1"
        status=hung
    else
        wait "$1"
        status=$?
    fi
}

vacant_display() {
    local n
    for ((n = 1000; n < 1100; ++n)); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        # Where the socket is missing, Xlib and xcb try TCP port 6000 + n on this machine.
        (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + n))") 2>/dev/null && continue
        echo ":$n"
        return 0
    done
    return 1
}

accessibility_start() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    A11Y_PID=$!
    local end=$((SECONDS + $(scaled 30))) # for the bus and the registry together
    # Until the launcher owns its name: a call to it before then would start a second one.
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep 'boolean true' >/dev/null; do
        ((SECONDS < end)) || { echo "the accessibility bus did not start" >&2; return 1; }
        sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null || return 1
    # Starts the registry, which Qt waits on to register the program before it shows a window.
    until /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' 2>/dev/null; do
        ((SECONDS < end)) || { echo "the accessibility registry did not start" >&2; return 1; }
        sleep 0.1
    done
}
accessibility_stop() {
    [ -n "${A11Y_PID:-}" ] && kill "$A11Y_PID" 2>/dev/null && { wait "$A11Y_PID" 2>/dev/null || true; }
    A11Y_PID=
}

xvfb_stop() {
    # Both are signalled before either is waited for: openbox may take SIGTERM on a thread of
    # pango's and sleep on, until the server's end wakes it.
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    # wait reports the signal that ended them; under set -e that must not end the caller.
    [ -n "${WM_PID:-}" ] && { wait "$WM_PID" 2>/dev/null || true; }
    [ -n "${XVFB_PID:-}" ] && { wait "$XVFB_PID" 2>/dev/null || true; }
    WM_PID= XVFB_PID=
    return 0
}
