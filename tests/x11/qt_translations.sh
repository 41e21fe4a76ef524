#!/usr/bin/env bash
# Starts the program under a Russian locale on a private X server with an accessibility bus,
# opens field's context menu with the menu key, and reads its items through the AT-SPI
# tree: Qt's own strings must be Russian.
#   qt_translations.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/layout.sh"

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it.
    exec env ON_PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

# Qt takes the language from these, the first set winning: only LANG is.
unset LC_ALL LC_MESSAGES LANGUAGE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export LANG=ru_RU.UTF-8
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch # Qt wants a private runtime folder
xvfb_start
wm_start
accessibility_start
trap 'kill "${app_pid:-}" "${A11Y_PID:-}" 2>/dev/null; xvfb_stop; rm -rf "$scratch"' EXIT

"$program" 2>/dev/null &
app_pid=$!
window=$(wait_for_window Form1)
timeout 10 xdotool windowactivate --sync "$window"
click Edit1
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/qt_translations.py"
