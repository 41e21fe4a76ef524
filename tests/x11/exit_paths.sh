#!/usr/bin/env bash
# Ends the real program in each state in each way a desktop session can end it, each case on a
# private X server with openbox, and checks the exit status and that the output holds the
# expected message and no heap or sanitizer report.
#   exit_paths.sh PROGRAM          every case
#   exit_paths.sh PROGRAM PATTERN  the cases whose line matches PATTERN
# LARGE_STACK sets the records pushed before relisting and searching (default 10000, where a
# stream of Adds keeps the program busy relisting all the time).
set -uo pipefail
program=$1
only=${2:-}
source "$(dirname "$0")/xvfb.sh"
large_stack=${LARGE_STACK:-10000}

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

# Centres of the controls in the window, from the layout.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click_add() { click 229 348; }
click_search() { click 405 348; }
click_frequency() { click 238 426; }
click_search_price() { click 414 386; }

# Each state leaves the program running in it; a burst of input may still be playing in the
# background as $burst.
state_idle() { :; }
state_error_box() {
    click_frequency
    xdotool key ctrl+a type abc
    click_add
    wait_for_windows "$pid" 2
}
# Presses OK in the error box.
close_box() {
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window")" \
        key Return
    wait_for_windows "$pid" 1
}
push_large_stack() {
    click_add # also gives Add the focus, so space presses it
    xdotool key --delay 0 --repeat $((large_stack - 1)) space
    wait_until_idle "$pid"
}
# Presses the focused button again and again in the background, for longer than any case lasts.
press_on() {
    xdotool key --delay 0 --repeat 100000 space 2>/dev/null &
    burst=$!
    sleep 1
}
# A stream of Adds, each relisting the whole stack.
state_relisting() {
    push_large_stack
    press_on
}
# A stream of searches for a price no record has, so each walks the whole stack.
state_searching() {
    push_large_stack
    click_search_price
    xdotool key ctrl+a type 1
    click_search
    press_on
}
# Add with a bad frequency, then Exit, pressed through the keyboard in one burst: the keys for
# Exit are still queued when the error box opens.
state_exit_key_queued() {
    click_frequency
    xdotool key ctrl+a type abc
    # Back from the frequency field to Add, press it, on to Exit, press it.
    local add_to_exit="Tab Tab Tab Tab Tab Tab Tab Tab Tab"
    xdotool key --delay 0 shift+Tab shift+Tab shift+Tab space $add_to_exit space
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

# Waits up to 10 s for the program to end; sets status to its exit status, or to "hung" after
# killing it.
wait_for_exit() {
    local i
    for ((i = 0; i < 200; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        wait "$pid"
        status=hung
    else
        wait "$pid"
        status=$?
    fi
}

# A terminal's program gets the default action for SIGINT; a background job here would ignore it.
start_program() {
    env --default-signal=INT,QUIT "$@" "$program" >>"$log" 2>&1 &
    pid=$!
}

run_case() {
    local state=$1 ending=$2
    burst= status="not run"
    : >"$log"
    case $state in
    no_display)
        start_program -u DISPLAY -u WAYLAND_DISPLAY
        ;;
    no_server)
        start_program -u WAYLAND_DISPLAY DISPLAY="$(vacant_display)"
        ;;
    *)
        xvfb_start && wm_start || { xvfb_stop; return 1; }
        start_program -u WAYLAND_DISPLAY
        window=$(wait_for_window Form1)
        [ -n "$window" ] || echo "no main window" >>"$log"
        # Typed keys go where the X focus is, which openbox may not have moved to it yet.
        if [ -n "$window" ] && timeout 10 xdotool windowactivate --sync "$window" &&
            "state_$state"; then
            "end_$ending"
        else
            echo "(the program did not reach the state $state)" >>"$log"
        fi
        ;;
    esac
    wait_for_exit 2>/dev/null # keeps the shell's own note of a signal ("Aborted") out
    [ -n "$burst" ] && kill "$burst" 2>/dev/null && wait "$burst" 2>/dev/null
    xvfb_stop
}

unset QT_QPA_PLATFORM # the desktop's own choice; the suite's other tests set offscreen
runtime=$(mktemp -d) # Qt wants a private runtime folder
export XDG_RUNTIME_DIR=$runtime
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
    printf '%-16s %-17s %s\n' "$state" "$ending" "$verdict"
    if [ "$verdict" != ok ]; then
        failed=1
        sed 's/^/    | /' "$log"
    fi
done <<<"$cases"
exit $failed
