#!/usr/bin/env bash
# Runs the program on a Wayland desktop: weston's headless backend with XWayland, the
# environment a Wayland session gives its programs, and no Qt platform named. The window must
# open on XWayland's X display (at its position, where weston keeps it), list a record after
# добавить, and выход must end the program with status 0. Skips (77) where weston or Xwayland
# is not installed.
#   wayland_session.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
command -v weston >/dev/null && command -v Xwayland >/dev/null ||
    { echo "weston or Xwayland is not installed; skipped"; exit 77; }
if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it, in a runtime folder of its own.
    exec env ON_PRIVATE_SESSION_BUS=1 XDG_RUNTIME_DIR="$(mktemp -d)" dbus-run-session -- "$0" "$@"
fi
source "$here/xvfb.sh"
trap 'kill "${pid:-}" "$weston_pid" 2>/dev/null; accessibility_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT

weston --backend=headless-backend.so --xwayland --socket=wayland-check --width=1024 --height=768 \
    >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
weston_pid=$!
for ((i = 0; i < $(scaled 100); ++i)); do
    DISPLAY=$(sed -nE 's/.*xserver listening on display (:[0-9]+).*/\1/p' "$XDG_RUNTIME_DIR/weston.log")
    [ -n "$DISPLAY" ] && break
    sleep 0.1
done
[ -n "$DISPLAY" ] ||
    { echo "FAIL: weston started no XWayland; its log:" >&2; cat "$XDG_RUNTIME_DIR/weston.log" >&2; exit 1; }
export DISPLAY WAYLAND_DISPLAY=wayland-check XDG_SESSION_TYPE=wayland
accessibility_start

"$program" &
pid=$!
window=$(wait_for_window Form1) || true
[ -n "$window" ] || { echo "FAIL: no window titled Form1 on XWayland's display" >&2; exit 1; }
client_area() {
    xwininfo -id "$window" |
        awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
# Weston 14's X window manager (Debian 13) keeps the position a window asks for; it draws a frame
# round it, part of it shadow, so the client area lies within the frame's extents right of and
# below 119 73. Weston 10's (Debian 12) places every window itself. The window may be listed
# before the manager has framed and placed it, so its place is read until it is there.
placed() {
    [ "$(weston --version | grep -oE '[0-9]+' | head -n1)" -lt 14 ] && return 0
    read -r left top <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d , | awk '{ print $3, $5 }')"
    [ -n "$top" ] && [ "$x" -ge 119 ] && [ "$x" -le $((119 + left)) ] && [ "$y" -ge 73 ] &&
        [ "$y" -le $((73 + top)) ]
}
for ((i = 0; i < $(scaled 100); ++i)); do
    read -r x y <<<"$(client_area)"
    placed && break
    sleep 0.1
done
echo "window on XWayland's $DISPLAY, its client area at $x $y"
placed || { echo "FAIL: the window is not within its frame's extents ${left:-} ${top:-} of 119 73" >&2; exit 1; }

# XWayland takes no made-up input from X clients, so the buttons are pressed, and the grid read,
# through the accessibility tree.
records() { /usr/bin/python3 "$here/grid_rows.py"; }
[ "$(records)" = 0 ] || { echo "FAIL: the grid lists records at start" >&2; exit 1; }
/usr/bin/python3 "$here/press_button.py" добавить
wait_until_idle "$pid"
echo "records after добавить: $(records)"
[ "$(records)" = 1 ] || { echo "FAIL: добавить listed no record" >&2; exit 1; }

/usr/bin/python3 "$here/press_button.py" выход
wait_for_exit "$pid"
echo "выход: status $status"
[ "$status" = 0 ]
