# Where the window's controls are, read from the layout the program is built from. Source this file.
#   layout_geometry NAME  prints "X Y WIDTH HEIGHT" of widget NAME in ui/Unit1.ui
#   centre_of NAME        prints "X Y", the centre of widget NAME in the window's client area
#   click NAME            clicks the centre of widget NAME in the window whose id is in $window,
#                         and waits until the click has reached it, so keys sent next follow it

layout_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../ui" && pwd)/Unit1.ui"

layout_geometry() {
    awk -v name="$1" '
        index($0, "name=\"" name "\">") && /<widget/ { inside = 1; next }
        inside && /<property name="geometry">/ { geometry = 1; next }
        geometry && match($0, /<(x|y|width|height)>-?[0-9]+</) {
            tag = substr($0, RSTART + 1, RLENGTH - 2); sub(/>.*/, "", tag)
            value[tag] = substr($0, RSTART, RLENGTH); gsub(/[^0-9-]/, "", value[tag])
            if (tag == "height") { print value["x"], value["y"], value["width"], value["height"]; exit }
        }' "$layout_file"
}

centre_of() {
    local x y width height
    read -r x y width height <<<"$(layout_geometry "$1")"
    [ -n "$height" ] || { echo "no widget $1 in $layout_file" >&2; return 1; }
    echo $((x + width / 2)) $((y + height / 2))
}

click() {
    local x y
    read -r x y <<<"$(centre_of "$1")"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/wait_for_pointer.py"
}
