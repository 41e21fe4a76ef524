#!/usr/bin/env bash
# Starts the real program where its platform cannot start and checks that it says what failed:
# the display when none can be opened, the platform plugin (and those there are) when the one
# asked for does not exist, with exit status 1 and none of Qt's misleading lines.
#   start_failures.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/xvfb.sh"
runtime=$(mktemp -d) # Qt wants a private runtime folder
log=$(mktemp)
trap 'xvfb_stop; rm -rf "$runtime" "$log"' EXIT
xvfb_start || exit 1
live=$DISPLAY
vacant=$(vacant_display)

misleading='even though it was found|Reinstalling the application'
no_display='no display could be opened'
# case            DISPLAY    platform  arguments          the output holds         and not
cases="
display_unset     -          xcb       -                  $no_display \\(DISPLAY is not set\\)|$misleading
no_server         $vacant    xcb       -                  $no_display \\(DISPLAY=$vacant\\)|$misleading
no_such_platform  $live      bogus     -                  plugin \"bogus\" could not be started; the platform plugins there are: .*xcb|$no_display|$misleading
no_such_argument  $live      xcb       -platform_bogus    plugin \"bogus\" could not be started; the platform plugins there are: .*xcb|$no_display|$misleading
"

failed=0
while read -r name display platform arguments expected; do
    [ -z "$name" ] && continue
    wanted=${expected%%|*}
    unwanted=${expected#*|}
    # Only the plugins installed with Qt, whatever the caller's environment adds.
    environment=(env -u WAYLAND_DISPLAY -u DISPLAY -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH
                 XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM="$platform")
    [ "$display" != - ] && environment+=(DISPLAY="$display")
    args=()
    [ "$arguments" != - ] && read -ra args <<<"${arguments//_/ }"
    timeout 20 "${environment[@]}" "$program" "${args[@]}" >"$log" 2>&1
    status=$?
    verdict=ok
    if [ $status -ne 1 ]; then
        verdict="FAILED: status $status, expected 1"
    elif ! grep -qE -- "$wanted" "$log"; then
        verdict="FAILED: no \"$wanted\""
    elif grep -qE -- "$unwanted" "$log"; then
        verdict="FAILED: a line matches \"$unwanted\""
    fi
    echo "$name: $verdict"
    sed 's/^/    | /' "$log"
    [ "$verdict" = ok ] || failed=1
done <<<"$cases"
exit $failed
