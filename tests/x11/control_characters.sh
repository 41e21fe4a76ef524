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
trap 'kill ${clip_pid:-} ${stale_pid:-} "${app_pid:-}" "${A11Y_PID:-}" 2>/dev/null; xvfb_stop; rm -rf "$scratch"' EXIT

# The window manager holds a click until it has seen it, while keys sent after the click pass
# on: keys go only once the program shows the click's effect.
field_shows() { /usr/bin/python3 "$here/wait_for_field.py" "$1" shows "$2"; }
click_into() {
    click "$1"
    /usr/bin/python3 "$here/wait_for_field.py" "$2" focused
}

# Waits until selection (clipboard or primary) holds the text as pasted.
expect_pasted() {
    local i
    for ((i = 0; i < $(scaled 50); ++i)); do
        if cmp -s "$scratch/pasted" <(timeout 5 xclip -o -selection "$1" 2>/dev/null); then
            echo "$2 holds the text as pasted"
            return 0
        fi
        sleep 0.2
    done
    echo "FAIL: $2 holds $(timeout 5 xclip -o -selection "$1" | od -c | head -2)" >&2
    exit 1
}
# Makes another client own selection with a stale text, so that only a copy made after this
# gives the text as pasted.
make_stale() {
    kill ${stale_pid:-} 2>/dev/null || true
    printf stale | xclip -quiet -selection "$1" -i 2>/dev/null &
    stale_pid=$!
    local i
    for ((i = 0; i < $(scaled 100); ++i)); do
        [ "$(timeout 5 xclip -o -selection "$1" 2>/dev/null)" = stale ] && return 0
        sleep 0.05
    done
    echo "xclip did not take the $1 selection" >&2
    exit 1
}

"$program" &
app_pid=$!
window=$(wait_for_window Form1)
timeout 10 xdotool windowactivate --sync "$window"

printf '1\0002\0333' >"$scratch/pasted" # 1, NUL, 2, ESC, 3
xclip -quiet -selection clipboard -i "$scratch/pasted" 2>/dev/null &
clip_pid=$!
click_into Edit3 частота
xdotool key ctrl+a ctrl+v
click Button1
wait_for_windows "$app_pid" 2
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/control_characters.py"

# OK, then the field's text copied back out: as pasted.
xdotool key Return
wait_for_windows "$app_pid" 1
kill "$clip_pid" 2>/dev/null || true
click_into Edit3 частота
xdotool key ctrl+a ctrl+c
expect_pasted clipboard "the field copied"

# Dragged over from its left end to its right end: the primary selection.
make_stale primary
read -r x y width height <<<"$(layout_geometry Edit3)"
xdotool mousemove --window "$window" $((x + 2)) $((y + height / 2)) mousedown 1 \
    mousemove --window "$window" $((x + width - 2)) $((y + height / 2)) mouseup 1
expect_pasted primary "the field's primary selection"

# Middle-clicked into the price field, its "200" erased without selecting, which would take the
# primary selection; then copied out.
click_into Edit4 цена
xdotool key End BackSpace BackSpace BackSpace
field_shows цена ""
read -r x y <<<"$(centre_of Edit4)"
xdotool mousemove --window "$window" "$x" "$y" click 2
field_shows цена $'1\u24002\u241b3'
make_stale clipboard
xdotool key ctrl+a ctrl+c
expect_pasted clipboard "the price field middle-clicked into"
