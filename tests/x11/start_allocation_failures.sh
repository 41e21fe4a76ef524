#!/usr/bin/env bash
# Starts the real program on a private X server with openbox and an accessibility bus, with one allocation of
# the program's own code failing after the QApplication is made (PRELOAD, which fails the n-th),
# for n = 0, step, 2 x step, ... until a start shows the main window. Each start before that must
# open the box "Out of memory" (read through AT-SPI, as a screen reader reads it), keep it open
# until the user closes it, and end with status 1 then: never an empty box, never status 0.
#   start_allocation_failures.sh PROGRAM PRELOAD
set -uo pipefail
program=$1
preload=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"

if ldd "$program" | grep libasan >/dev/null; then
    echo "skipped: the sanitizers' runtime replaces operator new"
    exit 77
fi

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it.
    exec env ON_PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

unset QT_QPA_PLATFORM DISPLAY
export QT_QPA_PLATFORM=xcb # xvfb_start sets DISPLAY
runtime=$(mktemp -d) # Qt wants a private runtime folder
export XDG_RUNTIME_DIR=$runtime
log=$(mktemp)
trap 'accessibility_stop; xvfb_stop; rm -rf "$log" "$runtime"' EXIT
xvfb_start && wm_start && accessibility_start || exit 1

step=5
failed=0
for ((n = 0; n < 1000; n += step)); do
    env -u WAYLAND_DISPLAY LD_PRELOAD="$preload" FAIL_ALLOCATION_AFTER_START=$n \
        "$program" >"$log" 2>&1 &
    pid=$!
    shown=
    for ((i = 0; i < $(scaled 200); ++i)); do
        shown=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null |
                    xargs -r -n1 xdotool getwindowname 2>/dev/null | sort -u | tr '\n' ' ')
        [ -n "$shown" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    case "$shown" in
    *Form1*)
        kill "$pid"
        wait "$pid" 2>/dev/null
        echo "allocation $n: the window shows"
        break
        ;;
    monitor-stack\ )
        if /usr/bin/python3 "$here/read_error_box.py" --no-window "Out of memory" >/dev/null 2>>"$log"; then
            # The first box stays past the time a start may take: it waits on the user.
            ((n > 0)) || sleep 7
            xdotool key Return
            wait_for_exit "$pid"
            [ "$status" = 1 ] && verdict=ok || verdict="FAILED: status $status, expected 1"
        else
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            verdict="FAILED: the box does not read \"Out of memory\""
        fi
        ;;
    *)
        wait_for_exit "$pid"
        verdict="FAILED: no box, status $status"
        ;;
    esac
    echo "allocation $n: $verdict"
    [ "$verdict" = ok ] || { failed=1; sed 's/^/    | /' "$log"; }
done
((n > 0)) || { echo "FAILED: the window shows with no allocation failed"; failed=1; }
exit $failed
