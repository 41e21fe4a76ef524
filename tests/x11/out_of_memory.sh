#!/usr/bin/env bash
# Runs the real program under an address-space limit on a private X server with openbox and an
# accessibility bus, presses Add until the heap is exhausted and the error box opens, reads the
# box through AT-SPI as a screen reader does, closes it, clears the stack, adds a record, pastes
# 10 MiB into the frequency field and reads the box that opens, and exits with выход; checks
# that the program lived through it all with the records it held, exited 0 and wrote no heap
# report. RUNS runs (five unless given), each on its own server.
#   out_of_memory.sh PROGRAM [RUNS]
# Under AddressSanitizer the program maps terabytes of shadow memory, so an address-space limit
# means nothing there: the check skips itself (status 77).
set -uo pipefail
program=$1
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/layout.sh"
skipped=77
if ldd "$program" | grep libasan >/dev/null; then
    echo "skipped: an address-space limit does not apply under AddressSanitizer"
    exit $skipped
fi

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it.
    exec env ON_PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi

# Room left above what the idle program holds: the grid keeps 2 MiB free for drawing, so some
# 3 MiB of records, about 20,000, fill it, and clearing them gives the room back.
headroom_kib=5120
one_arena=glibc.malloc.arena_max=1:glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072
heap_report='AddressSanitizer|LeakSanitizer|runtime error|double free|free\(\)|malloc\(\)|corrupt|Aborted|core dumped|Segmentation'

click_add() { click Button1; }
click_clear() { click Button4; }
click_exit() { click Button5; }
# Reads the box through AT-SPI until a label reads $1, and prints the grid's rows.
read_box() { /usr/bin/python3 "$here/read_error_box.py" "$@" 2>>"$log"; }
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# xdotool complains of a focus it finds odd while the box comes and goes.
key() { xdotool key "$@" 2>/dev/null; }

# The start-up peak (thread stacks, fonts) varies from run to run, so the limit is set on the
# running program: headroom_kib above the least it has held since, lowered whenever it holds less.
tighten_limit() {
    local held
    held=$(awk '/^VmSize/ {print $2}' "/proc/$pid/status") || return 1
    if [ -z "$limit_kib" ] || [ $((held + headroom_kib)) -lt "$limit_kib" ]; then
        limit_kib=$((held + headroom_kib))
        prlimit --pid "$pid" --as=$((limit_kib * 1024))
    fi
}

# Presses Return on the focused Add button until the error box is open, a millisecond apart, as
# Qt takes presses with the same time for a held key's repeats. Qt hands keys to its focused
# window, so while Add keeps failing the presses open and close the box in turn; after a burst
# the box is open, or one more press opens it.
add_until_box() {
    local round
    for ((round = 0; round < 200; ++round)); do
        key --delay 1 --repeat 1000 Return
        wait_until_idle "$pid" || return 1
        [ "$(windows)" -eq 2 ] && return 0
        key Return
        wait_until_idle "$pid" || return 1
        [ "$(windows)" -eq 2 ] && return 0
        tighten_limit || return 1
    done
    echo "no error box after $round rounds of Add" >>"$log"
    return 1
}


# One run; sets step to the last step reached and status to the exit status.
run_once() {
    status="not run" step=start
    xvfb_start && wm_start && accessibility_start || return 1
    # One malloc arena, which gives back what it does not use, so the heap grows and shrinks in
    # the address space the limit counts, not inside an arena reserved or kept in advance.
    env -u WAYLAND_DISPLAY GLIBC_TUNABLES="$one_arena" "$program" >>"$log" 2>&1 &
    pid=$!
    window=$(wait_for_window Form1)
    [ -n "$window" ] && timeout 10 xdotool windowactivate --sync "$window" || return 1
    step="first Add"
    click_add # also gives Add the focus
    wait_until_idle "$pid" || return 1
    [ "$(windows)" -eq 1 ] || return 1
    limit_kib=
    tighten_limit || return 1
    step="Add until the box"
    add_until_box || return 1
    step="reading the box"
    local rows
    rows=$(read_box "Out of memory") || return 1
    [ "$(windows)" -eq 2 ] || return 1
    step="closing the box"
    key Return
    wait_for_windows "$pid" 1 || return 1
    step="reading the grid"
    [ "$(read_box)" = "$rows" ] || { echo "the grid had $rows rows, now fewer" >>"$log"; return 1; }
    step="Clear"
    click_clear
    wait_until_idle "$pid" || return 1
    step="Add after Clear"
    click_add
    wait_until_idle "$pid" || return 1
    [ "$(windows)" -eq 1 ] || { echo "Add after Clear opened a box" >>"$log"; return 1; }
    step="pasting 10 MiB"
    rows=$(read_box) || return 1
    head -c $((10 << 20)) /dev/zero | tr '\0' 7 | xclip -quiet -selection clipboard 2>/dev/null &
    clip_pid=$!
    click Edit3
    key ctrl+a ctrl+v
    wait_until_idle "$pid" || return 1
    kill "$clip_pid" 2>/dev/null
    step="reading the box after the paste"
    read_box "Out of memory" >/dev/null || return 1
    [ "$(read_box)" = "$rows" ] || { echo "the grid had $rows rows, now fewer" >>"$log"; return 1; }
    key Return
    wait_for_windows "$pid" 1 || return 1
    step="выход"
    click_exit
    wait_for_exit "$pid"
}

unset QT_QPA_PLATFORM DISPLAY
export QT_QPA_PLATFORM=xcb # xvfb_start sets DISPLAY
runtime=$(mktemp -d) # Qt wants a private runtime folder
export XDG_RUNTIME_DIR=$runtime
log=$(mktemp)
trap 'kill ${clip_pid:-} 2>/dev/null; rm -rf "$log" "$runtime"' EXIT
failed=0
for ((run = 1; run <= runs; ++run)); do
    : >"$log"
    run_once
    [ "$status" = "not run" ] && kill -0 "${pid:-0}" 2>/dev/null && wait_for_exit "$pid"
    accessibility_stop
    xvfb_stop
    verdict=ok
    if grep -qE "$heap_report" "$log"; then
        verdict="FAILED: heap report"
    elif [ "$status" != 0 ]; then
        verdict="FAILED at $step: status $status"
    fi
    echo "run $run: $verdict"
    if [ "$verdict" != ok ]; then
        failed=1
        sed 's/^/    | /' "$log"
    fi
done
exit $failed
