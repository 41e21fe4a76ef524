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
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus_pid=$!
trap 'kill "${app_pid:-}" "$bus_pid" 2>/dev/null; xvfb_stop; rm -rf "$XDG_RUNTIME_DIR"' EXIT
for ((i = 0; i < 100; ++i)); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
        variant:boolean:true >/dev/null 2>&1 && break
    sleep 0.1
done
"$program" &
app_pid=$!
# Debian's python3-pyatspi is for the system's own Python.
/usr/bin/python3 "$here/accessible_names.py"
