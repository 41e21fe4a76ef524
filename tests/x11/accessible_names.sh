#!/usr/bin/env bash
# Starts the program on a private X server with an accessibility bus, as a desktop with a screen
# reader does, and reads the names of its edits from the AT-SPI tree.
#   accessible_names.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it. The buses keep their sockets in a
    # runtime folder of this run's own, so runs side by side never share one; the run removes it.
    exec env ON_PRIVATE_SESSION_BUS=1 XDG_RUNTIME_DIR="$(mktemp -d)" dbus-run-session -- "$0" "$@"
fi

xvfb_start
accessibility_start
trap 'kill "${app_pid:-}" "${A11Y_PID:-}" 2>/dev/null; xvfb_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$program" &
app_pid=$!
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/accessible_names.py"
