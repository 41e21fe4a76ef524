#!/usr/bin/env bash
# Ends the real program in each state in each way a desktop session can end it, each case on a
# private X server with openbox, and checks the exit status and that the output holds the
# expected message and no heap or sanitizer report.
#   exit_paths.sh PROGRAM          every case
#   exit_paths.sh PROGRAM PATTERN  the cases whose line matches PATTERN
# LARGE_STACK sets the records pushed before relisting and searching (default 3000, where a
# stream of Adds keeps the program busy relisting); the grid's rows, read through the
# accessibility tree, show how many were pushed. A program built with the sanitizers gets
# X11_WAIT_SCALE times longer for every wait (default 5 there).
set -uo pipefail
program=$1
only=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it, for the accessibility bus. The
    # buses and Qt keep their files in a runtime folder of this run's own, so runs side by side
    # never share a socket; the run removes it.
    exec env ON_PRIVATE_SESSION_BUS=1 XDG_RUNTIME_DIR="$(mktemp -d)" dbus-run-session -- "$0" "$@"
fi
runtime=$XDG_RUNTIME_DIR
if [ -z "${X11_WAIT_SCALE:-}" ] && ldd "$program" | grep libasan >/dev/null; then
    X11_WAIT_SCALE=5
fi
source "$here/xvfb.sh"
source "$here/layout.sh"
large_stack=${LARGE_STACK:-3000}

# state         ending            status  the output holds (a regular expression)
cases='
idle            display_lost      1       The X11 connection broke
error_box       display_lost      1       The X11 connection broke
relisting       display_lost      1       The X11 connection broke
searching       display_lost      1       The X11 connection broke
exit_key_queued display_lost      1       The X11 connection broke
error_box       SIGTERM           143
relisting       SIGINT            130
idle            SIGHUP            129
idle            close_control     0
error_box       close_control     0
idle            window_destroyed  0
error_box       window_destroyed  0
no_display      start             1       no display could be opened
no_server       start             1       no display could be opened
'
heap_report='AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error|double free|free\(\)|malloc\(\)|corrupt|Aborted|core dumped'


# Each state leaves the program running in it; a stream of input may still be playing in the
# background as $burst.
state_idle() { :; }
state_error_box() {
    click Edit3
    xdotool key ctrl+a type abc
    click Button1
    wait_for_windows "$pid" 2
}
# Presses OK in the error box.
close_box() {
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window")" \
        key Return
    wait_for_windows "$pid" 1
}
# Presses the focused button COUNT times, at most one key every DELAY ms, in the background as
# $burst. Space and Return alternate: Qt takes a release and a press of the same key at the same
# time for the key's auto-repeat, which a button ignores.
press() {
    {
        xdotool key --delay "$2" --repeat $(($1 / 2)) space Return
        [ $(($1 % 2)) -eq 0 ] || xdotool key space
    } 2>/dev/null &
    burst=$!
}
# Prints the records the grid lists once it has listed COUNT, or the last count seen when it
# stops growing before that.
wait_for_records() {
    local records last=-1 still=0
    while :; do
        wait_until_idle "$pid" || return 1
        records=$(/usr/bin/python3 "$here/grid_rows.py") || return 1
        [ "$records" -ge "$1" ] && break
        if [ "$records" = "$last" ]; then
            ((++still < $(scaled 10))) || break
        else
            still=0
        fi
        last=$records
        sleep 1
    done
    echo "$records"
}
# Waits until the program uses the CPU: a stream of presses has reached it.
wait_until_busy() {
    local before after i
    for ((i = 0; i < $(scaled 50); ++i)); do
        before=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
        sleep 0.2
        after=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || return 1
        [ "$after" -gt "$before" ] && return 0
    done
    echo "(the program stayed idle)" >>"$log"
    return 1
}
# Pushes the large stack; relist_ms is then about the time one Add's relisting takes.
push_large_stack() {
    local start=$SECONDS records
    click Button1 # also gives Add the focus, so Space and Return press it
    press $((large_stack - 1)) 0
    wait "$burst"
    burst=
    records=$(wait_for_records "$large_stack") || return 1
    reached="$records records"
    [ "$records" -eq "$large_stack" ] || { echo "(the grid listed $reached)" >>"$log"; return 1; }
    # Relisting k records costs about k times a constant, so pushing n costs n * n / 2 of it.
    relist_ms=$(((SECONDS - start) * 2000 / large_stack + 1))
}
# A stream of Adds, each relisting the whole stack, about as fast as the program relists.
state_relisting() {
    push_large_stack || return 1
    press 100000 "$relist_ms"
    wait_until_busy
}
# A stream of searches for a price no record has, so each walks the whole stack.
state_searching() {
    push_large_stack || return 1
    click Edit5
    xdotool key ctrl+a type 1
    click Button3
    press 100000 1
    wait_until_busy
}
# Add with a bad frequency, then Exit, pressed through the keyboard in one burst: the keys for
# Exit are still queued when the error box opens.
state_exit_key_queued() {
    click Edit3
    xdotool key ctrl+a type abc
    # Back from the frequency field to Add, press it, on to Exit, press it.
    local add_to_exit="Tab Tab Tab Tab Tab Tab Tab Tab Tab"
    # Stopped, the program cannot open the box, which the window manager would give the focus,
    # before every key has reached the window.
    kill -STOP "$pid"
    xdotool key --delay 0 shift+Tab shift+Tab shift+Tab space $add_to_exit space
    kill -CONT "$pid"
    wait_for_windows "$pid" 2 # the box; the keys for Exit went to the window it blocks
}

end_display_lost() { kill "$XVFB_PID"; }
end_SIGTERM() { kill -TERM "$pid"; }
end_SIGINT() { kill -INT "$pid"; }
end_SIGHUP() { kill -HUP "$pid"; }
# With the error box open the window ignores its close control, so then the box is closed and
# the control used again.
end_close_control() {
    click_close_control "$window"
    if [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -eq 2 ]; then
        close_box
        click_close_control "$window"
    fi
}
end_window_destroyed() { xdotool windowclose "$window"; }


# A terminal's program gets the default action for SIGINT; a background job here would ignore it.
start_program() {
    env --default-signal=INT,QUIT "$@" "$program" >>"$log" 2>&1 &
    pid=$!
}

run_case() {
    local state=$1 ending=$2
    burst= status="not run" reached= A11Y_PID=
    : >"$log"
    case $state in
    no_display)
        start_program -u DISPLAY
        ;;
    no_server)
        start_program DISPLAY="$(vacant_display)"
        ;;
    *)
        xvfb_start && wm_start || { xvfb_stop; return 1; }
        case $state in relisting | searching) accessibility_start ;; esac
        start_program
        window=$(wait_for_window Form1)
        [ -n "$window" ] || echo "no main window" >>"$log"
        # Typed keys go where the X focus is, which openbox may not have moved to it yet.
        if [ -n "$window" ] && timeout "$(scaled 10)" xdotool windowactivate --sync "$window" &&
            "state_$state"; then
            "end_$ending"
        else
            echo "(the program did not reach the state $state)" >>"$log"
        fi
        ;;
    esac
    wait_for_exit "$pid" 2>/dev/null # keeps the shell's own note of a signal ("Aborted") out
    [ -n "$burst" ] && kill "$burst" 2>/dev/null && wait "$burst" 2>/dev/null
    accessibility_stop
    xvfb_stop
}

log=$(mktemp)
trap 'rm -rf "$log" "$runtime"' EXIT
failed=0
while read -r state ending expected message; do
    [ -z "$state" ] && continue
    [ -n "$only" ] && ! grep -qE -- "$only" <<<"$state $ending" && continue
    run_case "$state" "$ending"
    verdict=ok
    if grep -qE "$heap_report" "$log"; then
        verdict="FAILED: heap or sanitizer report"
    elif [ "$status" != "$expected" ]; then
        verdict="FAILED: status $status, expected $expected"
    elif [ -n "$message" ] && ! grep -qE "$message" "$log"; then
        verdict="FAILED: no \"$message\""
    fi
    printf '%-16s %-17s %s%s\n' "$state" "$ending" "$verdict" "${reached:+ ($reached)}"
    if [ "$verdict" != ok ]; then
        failed=1
        sed 's/^/    | /' "$log"
    fi
done <<<"$cases"
exit $failed
