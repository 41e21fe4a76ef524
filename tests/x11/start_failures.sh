#!/usr/bin/env bash
# Starts the real program where its platform cannot start and checks that it says what failed:
# the display when none can be opened or it does not answer (the one -display names, else
# DISPLAY's), the platform plugin (and those there are) when the one asked for does not exist,
# memory under a small address-space limit, with exit status 1 within 10 s and none of Qt's
# misleading lines. Under larger limits the start ends in the window or in that line, never in
# a hang or a crash.
#   start_failures.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
runtime=$(mktemp -d) # Qt wants a private runtime folder
log=$(mktemp)
fakes=()
trap 'kill "${fakes[@]}" 2>/dev/null; xvfb_stop; rm -rf "$runtime" "$log"' EXIT
xvfb_start || exit 1
live=$DISPLAY
vacant=$(vacant_display)
other_vacant=:$((${vacant#:} + 1))
# Starts a fake display in MODE (see fake_display.py), left serving; its name goes to file
# $runtime/MODE.
fake_display() {
    /usr/bin/python3 "$(dirname "$0")/fake_display.py" "$1" >"$runtime/$1" &
    fakes+=($!)
    local i
    for ((i = 0; i < 100; ++i)); do
        [ -s "$runtime/$1" ] && return 0
        sleep 0.05
    done
    echo "the fake display did not start" >&2
    return 1
}
fake_display mute && fake_display garbage || exit 1
mute=$(cat "$runtime/mute")
garbage=$(cat "$runtime/garbage")

misleading='even though it was found|Reinstalling the application'
no_display='no display could be opened'
no_memory='not enough memory to start \(address space limited to'
# case            DISPLAY    platform  MiB  arguments          the output holds         and not
cases="
display_unset     -          xcb       -    -                  $no_display \\(DISPLAY is not set\\)|$misleading
no_server         $vacant    xcb       -    -                  $no_display \\(DISPLAY=$vacant\\)|$misleading
display_argument  $vacant    xcb       -    -display_$other_vacant  $no_display \\(-display $other_vacant\\)|$misleading|DISPLAY=
mute_display      $mute      xcb       -    -                  the display did not answer within [0-9]+ s \\(DISPLAY=$mute\\)|$misleading
garbage_display   $garbage   xcb       -    -                  \\(DISPLAY=$garbage\\)|$misleading
memory_80         $live      xcb       80   -                  $no_memory 80 MiB|$misleading|$no_display
memory_100        $live      xcb       100  -                  $no_memory 100 MiB|$misleading|$no_display
no_such_platform  $live      bogus     -    -                  plugin \"bogus\" could not be started; the platform plugins there are: .*xcb|$no_display|$misleading
no_such_argument  $live      xcb       -    -platform_bogus    plugin \"bogus\" could not be started; the platform plugins there are: .*xcb|$no_display|$misleading
"

# An address-space limit does not apply under AddressSanitizer, whose shadow memory alone is
# larger than any of them.
ldd "$program" | grep libasan >/dev/null && asan=1 || asan=
failed=0
while read -r name display platform limit arguments expected; do
    [ -z "$name" ] && continue
    if [ -n "$asan" ] && [ "$limit" != - ]; then
        echo "$name: skipped under AddressSanitizer"
        continue
    fi
    wanted=${expected%%|*}
    unwanted=${expected#*|}
    # Only the plugins installed with Qt, whatever the caller's environment adds.
    environment=(env -u WAYLAND_DISPLAY -u DISPLAY -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH
                 XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="$platform")
    [ "$display" != - ] && environment+=(DISPLAY="$display")
    args=()
    [ "$arguments" != - ] && read -ra args <<<"${arguments//_/ }"
    limited=()
    [ "$limit" != - ] && limited=(prlimit --as=$((limit << 20)))
    started=$(date +%s%N)
    timeout 20 "${environment[@]}" "${limited[@]}" "$program" "${args[@]}" >"$log" 2>&1
    status=$?
    took=$((($(date +%s%N) - started) / 1000000))
    verdict=ok
    if [ $status -ne 1 ]; then
        verdict="FAILED: status $status, expected 1"
    elif [ $took -gt 10000 ]; then
        verdict="FAILED: took $took ms, more than 10 s"
    elif ! grep -qE -- "$wanted" "$log"; then
        verdict="FAILED: no \"$wanted\""
    elif grep -qE -- "$unwanted" "$log"; then
        verdict="FAILED: a line matches \"$unwanted\""
    fi
    echo "$name: $verdict"
    sed 's/^/    | /' "$log"
    [ "$verdict" = ok ] || failed=1
done <<<"$cases"

# Limits under which the start may succeed, several starts at once at each: within 10 s each
# shows the window, or ends with status 1 and the line about memory. Around 110-112 MiB the
# connection to the X server may break for want of memory while the window is being shown, or
# just after it was: then the line is the running program's.
ran_out='^monitor-stack: Out of memory$'

starts_per_limit=12
for limit in 108 109 110 111 112 113 114 115 116 120 250; do
    [ -n "$asan" ] && { echo "memory_$limit: skipped under AddressSanitizer"; continue; }
    pids=()
    verdicts=()
    for ((n = 0; n < starts_per_limit; ++n)); do
        env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" DISPLAY="$live" QT_QPA_PLATFORM=xcb \
            prlimit --as=$((limit << 20)) "$program" >"$runtime/start.$n" 2>&1 &
        pids[n]=$!
        verdicts[n]="FAILED: neither a window nor an end within 10 s"
    done
    waiting=("${!pids[@]}")
    started=$(date +%s%N)
    while ((${#waiting[@]} > 0 && $(date +%s%N) - started < 10000000000)); do
        still=()
        for n in "${waiting[@]}"; do
            if ! kill -0 "${pids[n]}" 2>/dev/null; then
                wait "${pids[n]}"
                status=$?
                verdicts[n]=ok
                if [ $status -ne 1 ]; then
                    verdicts[n]="FAILED: status $status, expected 1"
                elif ! grep -qE -- "$no_memory $limit MiB|$ran_out" "$runtime/start.$n"; then
                    verdicts[n]="FAILED: no \"$no_memory $limit MiB\" nor \"$ran_out\""
                fi
            elif [ -n "$(xdotool search --onlyvisible --pid "${pids[n]}" 2>/dev/null)" ]; then
                verdicts[n]="ok (the window)"
            else
                still+=("$n")
            fi
        done
        waiting=("${still[@]}")
        sleep 0.05
    done
    kill -KILL "${pids[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
    for n in "${!pids[@]}"; do
        echo "memory_$limit start $n: ${verdicts[n]}"
        sed 's/^/    | /' "$runtime/start.$n"
        [ "${verdicts[n]:0:2}" = ok ] || failed=1
    done
done
exit $failed
