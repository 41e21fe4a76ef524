#!/usr/bin/env bash
# Starts the program at scale 2 on a private 1366 x 768 X server under openbox, where the window
# is taller than the screen, with an accessibility bus. Read through the AT-SPI tree: the grid has
# the focus when the window opens, the tenth Tab brings it to выход, and the focused button must
# be wholly on the screen.
#   small_screen.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it.
    exec env ON_PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

export LC_ALL=C.UTF-8 QT_SCALE_FACTOR=2
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch # Qt wants a private runtime folder
xvfb_start 1366x768x24
wm_start
accessibility_start
trap 'kill "${app_pid:-}" "${A11Y_PID:-}" 2>/dev/null; xvfb_stop; rm -rf "$scratch"' EXIT

"$program" 2>/dev/null &
app_pid=$!
window=$(wait_for_window Form1)
[ -n "$window" ] || { echo "FAIL: no window titled Form1" >&2; exit 1; }
timeout 10 xdotool windowactivate --sync "$window"
read -r x y w <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /^ *Width:/ {w = $NF} END {print x, y, w}')"
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/small_screen.py" 1366 768 "$x" "$y" "$w"
