#!/usr/bin/env bash
# Starts the program on private X servers of two sizes at five scale factors, without a window
# manager and under openbox, and checks that its frame is wholly on the screen, starting at the
# screen's edge along a side the layout does not fit, and at scale 1 exactly at the layout's
# 465 x 496 at 119, 73.
#   on_screen.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
unset DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
export QT_QPA_PLATFORM=xcb

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

stop_program() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null && { wait "$app_pid" 2>/dev/null || true; }
    app_pid=
}
program_errors=$(mktemp)
trap 'stop_program; xvfb_stop; rm -f "$program_errors"' EXIT

# "X Y WIDTH HEIGHT" of the window's outer frame on the screen, in device pixels: the client
# area with the frame the window manager put round it, if any.
frame_geometry() {
    local x y w h left=0 right=0 top=0 bottom=0 extents
    read -r x y w h <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF}
        /Absolute upper-left Y/ {y = $NF} /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
        END {print x, y, w, h}')"
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.* = \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)$/\1 \2 \3 \4/p')
    [ -n "$extents" ] && read -r left right top bottom <<<"$extents"
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# Prints the frame once two readings agree (and, under a window manager, once it has framed the
# window), so moves and resizes after mapping are over. Before each reading the program has been
# idle and the window manager has handled what it was asked, as either may have been held up.
settled_frame() { # framed
    local previous="" now i
    for ((i = 0; i < 100; ++i)); do
        wait_until_idle "$app_pid" || break
        if [ "$1" = openbox ]; then
            /usr/bin/python3 "$x11_dir/wait_for_window_manager.py" handled || break
            xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep ' = ' >/dev/null || continue
        fi
        now=$(frame_geometry)
        [ "$now" = "$previous" ] && { echo "$now"; return 0; }
        previous=$now
    done
    echo "$previous"
}

# Device pixels of LENGTH logical pixels at SCALE.
device_pixels() { # length scale
    awk -v n="$1" -v s="$2" 'BEGIN {printf "%d", n * s + 0.5}'
}

# How far from the screen's edge a frame larger than the screen may start: at a scale other
# than 1 the window is kept a logical pixel in, as the frame's rounding could put it a device
# pixel out.
edge_gap() { # scale
    awk -v s="$1" 'BEGIN {printf "%d", s == 1 ? 0 : 2 * s}'
}

for wm in no openbox; do
    for screen in 1024x768 1920x1080; do
        for scale in 1 1.5 1.75 2 3; do
            case_name="$screen at scale $scale, window manager: $wm"
            xvfb_start "${screen}x24"
            [ "$wm" = openbox ] && wm_start
            QT_SCALE_FACTOR=$scale "$program" 2>"$program_errors" &
            app_pid=$!
            window=$(wait_for_window Form1) || true
            if [ -z "$window" ]; then
                if kill -0 "$app_pid" 2>/dev/null; then
                    fail "$case_name: no window titled Form1, the program still running"
                else
                    wait "$app_pid" && status=0 || status=$?
                    app_pid=
                    fail "$case_name: no window titled Form1, the program ended with status $status"
                fi
                sed 's/^/    program: /' "$program_errors" >&2
            else
                read -r x y w h <<<"$(settled_frame "$wm")"
                read -r screen_w screen_h <<<"${screen/x/ }"
                if [ "$scale" = 1 ]; then
                    [ "$x $y $w $h" = "119 73 465 496" ] ||
                        fail "$case_name: frame $w x $h at $x, $y, not 465 x 496 at 119, 73"
                fi
                # Along a side the layout fits, the frame lies within the screen; along one it
                # does not, it starts at the screen's edge.
                if [ "$(device_pixels 465 "$scale")" -le "$screen_w" ]; then
                    [ "$x" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] ||
                        fail "$case_name: frame from x $x to $((x + w)) leaves the screen"
                else
                    [ "$x" -ge 0 ] && [ "$x" -le "$(edge_gap "$scale")" ] ||
                        fail "$case_name: frame wider than the screen starts at x $x"
                    [ $((x + w)) -le "$screen_w" ] ||
                        fail "$case_name: frame wider than the screen ends at x $((x + w))"
                fi
                if [ "$(device_pixels 496 "$scale")" -le "$screen_h" ]; then
                    [ "$y" -ge 0 ] && [ $((y + h)) -le "$screen_h" ] ||
                        fail "$case_name: frame from y $y to $((y + h)) leaves the screen"
                else
                    [ "$y" -ge 0 ] && [ "$y" -le "$(edge_gap "$scale")" ] ||
                        fail "$case_name: frame taller than the screen starts at y $y"
                    [ $((y + h)) -le "$screen_h" ] ||
                        fail "$case_name: frame taller than the screen ends at y $((y + h))"
                fi
                echo "checked: $case_name: frame $w x $h at $x, $y"
            fi
            stop_program
            xvfb_stop
        done
    done
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
