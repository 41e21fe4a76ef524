#!/usr/bin/env bash
# Runs the program on a private X server: without a window manager the client area has the
# layout's size, under openbox the outer frame has it; grabs the framed window at start and in
# use to OUTDIR/window.png and OUTDIR/window-in-use.png and checks a few of the grid's pixels,
# the focus frame on its current cell at start among them.
#   window_on_x11.sh PROGRAM OUTDIR
set -euo pipefail
export LC_ALL=C.UTF-8
program=$(realpath "$1")
outdir=$2
mkdir -p "$outdir"
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/layout.sh"

failures=0
check() { # what expected actual
    if [ "$2" = "$3" ]; then
        echo "ok: $1: $3"
    else
        echo "FAIL: $1: expected $2, got $3" >&2
        failures=$((failures + 1))
    fi
}

start_program() {
    "$program" 2>/dev/null &
    app_pid=$!
    window=$(wait_for_window Form1)
    [ -n "$window" ] || { echo "FAIL: no window titled Form1" >&2; exit 1; }
}

stop_program() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null && { wait "$app_pid" 2>/dev/null || true; }
    app_pid=
}
trap 'stop_program; xvfb_stop' EXIT

# "X Y WIDTH HEIGHT" of the window's client area on the screen.
client_geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# "LEFT RIGHT TOP BOTTOM" of the frame the window manager put round the window.
frame_extents() {
    xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p'
}

# The colour of pixel X Y of an image, as RRGGBB.
pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr A-F a-f
}

# Clicks the centre of control NAME.
click_on() {
    local x y
    read -r x y <<<"$(centre_of "$1")"
    xdotool mousemove --sync $((client_x + x)) $((client_y + y)) click 1
}

# Replaces the text of edit NAME with TEXT.
type_into() {
    click_on "$1"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$2"
}

# Puts each letter of TEXT that the keyboard map lacks on a spare key. xdotool would remap a key
# for each such letter while typing, faster than the program rereads the map.
map_letters() {
    local spare letter
    spare=($(xmodmap -pke | awk 'NF <= 3 {print $2}'))
    while IFS= read -r letter; do
        xmodmap -e "keycode ${spare[0]} = $(printf 'U%04X' "'$letter")"
        spare=("${spare[@]:1}")
    done < <(printf '%s' "$1" | grep -o . | grep -P '[^\x00-\x7F]' | sort -u)
}

echo "--- no window manager"
xvfb_start
start_program
sleep 0.5
check "client area" "119 73 465 496" "$(client_geometry)"
stop_program
xvfb_stop

echo "--- openbox"
xvfb_start
wm_start
map_letters "Эра ТВ-17"
start_program
# The frame comes after the window is mapped, and the client area shrinks to fit it.
for ((i = 0; i < 100; ++i)); do
    extents=$(frame_extents)
    if [ -n "$extents" ]; then
        read -r left right top bottom <<<"$extents"
        read -r client_x client_y width height <<<"$(client_geometry)"
        [ $((width + left + right)) -eq 465 ] && [ $((height + top + bottom)) -eq 496 ] && break
    fi
    sleep 0.05
done
[ -n "$extents" ] || { echo "FAIL: openbox put no frame round the window" >&2; exit 1; }
check "outer frame" "119 73 465 496" \
    "$((client_x - left)) $((client_y - top)) $((width + left + right)) $((height + top + bottom))"
check "client area under a frame of $extents" "$((465 - left - right)) $((496 - top - bottom))" \
    "$width $height"

# Grabs the framed window to OUTDIR/NAME once two grabs in a row agree, so the program has
# drawn what it was last asked to.
grab() {
    local previous="$outdir/.previous.png" i
    import -window root -crop 465x496+119+73 +repage "$previous"
    for ((i = 0; i < 50; ++i)); do
        sleep 0.2
        import -window root -crop 465x496+119+73 +repage "$outdir/$1"
        [ "$(compare -metric AE "$previous" "$outdir/$1" null: 2>&1)" = 0 ] && break
        cp "$outdir/$1" "$previous"
    done
    rm -f "$previous"
}
grab window.png
# Grid pixels at client points; the grid's frame is at (8, 8), column 0 is 80 wide, row 0 is
# 24 high, the four data columns end 418 pixels in.
shot="$outdir/window.png"
at() { pixel "$shot" $((left + $1)) $((top + $2)); }
check "column 0 below the last row" ffffff "$(at 48 140)"
check "data columns below the last row" ffffff "$(at 200 140)"
check "heading row right of the last column" ffffff "$(at 438 20)"
heading=$(at 128 20)
[ "$heading" != ffffff ] && echo "ok: the firma heading is grey: $heading" ||
    { echo "FAIL: the firma heading is white" >&2; failures=$((failures + 1)); }
line=none
for x in 86 87 88 89; do
    colour=$(at "$x" 20)
    [ "$colour" != "$heading" ] && [ "$colour" != "$(at 48 20)" ] && line=$colour
done
[ "$line" != none ] && echo "ok: a line parts cell (0, 0) from the firma heading: $line" ||
    { echo "FAIL: no line between cell (0, 0) and the firma heading" >&2; failures=$((failures + 1)); }

# The grid has the focus at start: its current cell, (1, 1), at client 89, 33 and 97 x 23 inside
# its lines, has a frame two pixels wide that stands out at least 3:1 from the cell's inside
# and from the lines round it.
frame=$(at 89 44)
for point in "90 44" "184 44" "185 44" "130 33" "130 34" "130 54" "130 55"; do
    check "focus frame at $point" "$frame" "$(at $point)"
done
inside=$(at 130 44) line=$(at 88 44)
check "inside the current cell" ffffff "$inside"
# The WCAG contrast ratio of two RRGGBB colours, to two places.
contrast() {
    python3 -c 'import sys
def lum(h):
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
a, b = sorted((lum(sys.argv[1]), lum(sys.argv[2])))
print(f"{(b + 0.05) / (a + 0.05):.2f}")' "$1" "$2"
}
for neighbour in "$inside" "$line"; do
    ratio=$(contrast "$frame" "$neighbour")
    if awk -v r="$ratio" 'BEGIN { exit !(r >= 3) }'; then
        echo "ok: the focus frame $frame stands out $ratio:1 from $neighbour"
    else
        echo "FAIL: the focus frame $frame stands out only $ratio:1 from $neighbour" >&2
        failures=$((failures + 1))
    fi
done

# Four records, the last one the layout's defaults, then a search for 180.
add() {
    type_into Edit1 "$1"
    type_into Edit2 "$2"
    type_into Edit3 "$3"
    type_into Edit4 "$4"
    click_on Button1
}
add Samsung SyncMastr 85 250
add LG Flatron 75 180
add Эра ТВ-17 60 120
add AMD Athlon 3000 200
type_into Edit5 180
click_on Button3
# Away from the controls, so no button is left looking hovered.
xdotool mousemove 1000 700
grab window-in-use.png
shot="$outdir/window-in-use.png"
check "column 0 below the last of five rows" ffffff "$(at 48 170)"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
