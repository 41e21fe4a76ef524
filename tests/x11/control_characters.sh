#!/usr/bin/env bash
# Pastes a text with control characters into the real program's frequency field on a private X
# server with an accessibility bus, presses Add, and checks that the field and the error box
# show the characters as their pictures to a screen reader, and that the field still holds them
# as pasted: copied out, selected with the mouse into the primary selection, and middle-clicked
# into the price field.
#   control_characters.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/layout.sh"

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it.
    exec env ON_PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

# What the program gets is set here, whatever the caller's environment holds; xvfb_start sets
# DISPLAY.
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI # clicks use the layout's points
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch # Qt wants a private runtime folder
xvfb_start
wm_start
accessibility_start
trap 'kill ${clip_pid:-} "${app_pid:-}" "${A11Y_PID:-}" 2>/dev/null; xvfb_stop; rm -rf "$scratch"' EXIT

"$program" &
app_pid=$!
window=$(wait_for_window Form1)
timeout 10 xdotool windowactivate --sync "$window"

printf '1\0002\0333' >"$scratch/pasted" # 1, NUL, 2, ESC, 3
xclip -quiet -selection clipboard -i "$scratch/pasted" 2>/dev/null &
clip_pid=$!
click Edit3
xdotool key ctrl+a ctrl+v
click Button1
wait_for_windows "$app_pid" 2
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/control_characters.py"

# OK, then the field's text copied back out: as pasted.
xdotool key Return
wait_for_windows "$app_pid" 1
kill "$clip_pid" 2>/dev/null || true
click Edit3
xdotool key ctrl+a ctrl+c
wait_until_idle "$app_pid"
# Whether selection (clipboard or primary) holds the text as pasted.
expect_pasted() {
    if cmp -s "$scratch/pasted" <(timeout 20 xclip -o -selection "$1"); then
        echo "$2 holds the text as pasted"
    else
        echo "FAIL: $2 holds $(timeout 20 xclip -o -selection "$1" | od -c | head -2)" >&2
        exit 1
    fi
}
expect_pasted clipboard "the field copied"

# Dragged over from its left end to its right end: the primary selection.
read -r x y width height <<<"$(layout_geometry Edit3)"
xdotool mousemove --window "$window" $((x + 2)) $((y + height / 2)) mousedown 1 \
    mousemove --window "$window" $((x + width - 2)) $((y + height / 2)) mouseup 1
wait_until_idle "$app_pid"
expect_pasted primary "the field's primary selection"

# Middle-clicked into the price field, its "200" erased without selecting, which would take the
# primary selection; then copied out.
click Edit4
xdotool key End BackSpace BackSpace BackSpace
read -r x y <<<"$(centre_of Edit4)"
xdotool mousemove --window "$window" "$x" "$y" click 2
xdotool key ctrl+a ctrl+c
wait_until_idle "$app_pid"
expect_pasted clipboard "the price field middle-clicked into"
