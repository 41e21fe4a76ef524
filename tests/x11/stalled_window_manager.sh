#!/usr/bin/env bash
# Runs a check COUNT times in a row while every openbox it starts is stopped 0.3 s of every
# 0.4 s, as a window manager starved on a loaded machine is: it holds each click it has not yet
# handled, while keys pass on. Stops at the first run that fails.
#   stalled_window_manager.sh COUNT COMMAND [ARGUMENT...]
set -uo pipefail
count=$1
shift

# Stops and resumes the openbox processes of session SESSION until it ends.
stall() {
    local pids
    while kill -0 "$1" 2>/dev/null; do
        pids=$(pgrep -s "$1" -x openbox | tr '\n' ' ')
        [ -n "$pids" ] && kill -STOP $pids 2>/dev/null
        sleep 0.3
        [ -n "$pids" ] && kill -CONT $pids 2>/dev/null
        sleep 0.1
    done
}

for ((run = 1; run <= count; ++run)); do
    # A session of its own tells the check's openbox from every other on the machine.
    setsid "$@" &
    check=$!
    stall "$check" &
    staller=$!
    wait "$check"
    status=$?
    wait "$staller"
    echo "run $run of $count: status $status"
    [ "$status" -eq 0 ] || exit "$status"
done
echo "$count runs in a row passed with openbox stalled"
