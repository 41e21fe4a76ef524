#!/usr/bin/env bash
# Other X clients against the real program, each case on its own private X server with openbox:
# the error box destroyed by another client, a forged DestroyNotify for the main window, forged
# keys, clicks and motion, a clipboard owner that never answers (pasting, opening an edit's
# context menu) and a mute owner of the primary selection, owners that name their formats and
# never send them, by every way of pasting, one that offers COMPOUND_TEXT alone and one a PNG
# image alone, pasting and in the context menu, a megabyte pasted into a focused edit that is
# then left alone, 10 MiB pasted in parts, 2 MiB pasted and deleted three times over, and the
# end of the program under a clipboard manager that never answers and one that saves slowly.
#   hostile_clients.sh PROGRAM          every case
#   hostile_clients.sh PROGRAM PATTERN  the cases whose name matches PATTERN
set -uo pipefail
program=$(realpath "$1")
only=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/layout.sh"

# What the program gets is set here, whatever the caller's environment holds; xvfb_start sets
# DISPLAY.
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI # clicks use the layout's points
runtime=$(mktemp -d) # Qt wants a private runtime folder
export XDG_RUNTIME_DIR=$runtime
scratch=$(mktemp -d)
log=$scratch/log      # the program's output
result=$scratch/result # what the case says
trap 'stop_owner; stop_program; xvfb_stop; rm -rf "$runtime" "$scratch"' EXIT

# The idle program may use at most this share of a core with a megabyte in a focused edit.
idle_cpu_limit_percent=5

stop_owner() {
    [ -n "${owner:-}" ] && kill "$owner" 2>/dev/null && { wait "$owner" 2>/dev/null || true; }
    owner=
}

# Starts SCRIPT with ARGUMENTS as the owner and waits until it prints WORD.
start_helper() {
    local script=$1 word=$2 i
    shift 2
    /usr/bin/python3 "$here/$script" "$@" >"$scratch/owner" &
    owner=$!
    for ((i = 0; i < 100; ++i)); do
        grep -qs "$word" "$scratch/owner" && return 0
        sleep 0.05
    done
    echo "$script did not start"
    return 1
}

# Starts clipboard_owner.py with ARGUMENTS and waits until it owns the selection.
start_owner() { start_helper clipboard_owner.py owner "$@"; }

stop_program() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
    pid=
}

start_program() {
    xvfb_start && wm_start && launch_program
}

# Starts the program on the server already running.
launch_program() {
    "$program" >>"$log" 2>&1 &
    pid=$!
    window=$(wait_for_window Form1)
    [ -n "$window" ] || { echo "no main window"; return 1; }
    timeout 10 xdotool windowactivate --sync "$window"
}

click_add() { click Button1; }
click_exit() { click Button5; }
click_frequency() { click Edit3; }

# Types TEXT over the frequency and presses Add.
add_with_frequency() {
    click_frequency
    xdotool key ctrl+a type "$1"
    click_add
}

box_window() { xdotool search --onlyvisible --pid "$pid" | grep -vx "$window"; }

# Presses OK in the error box.
close_box() {
    xdotool windowactivate --sync "$(box_window)" key Return
    wait_for_windows "$pid" 1
}

# Waits up to 10 s for the program to end and checks its exit status.
expect_exit() {
    local i status
    for ((i = 0; i < 200; ++i)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && { echo "the program did not end"; return 1; }
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq "$1" ] || { echo "exit status $status, expected $1"; return 1; }
}

# The pixels of the grid's first data row, as a checksum.
first_row() {
    import -window "$window" -crop 360x22+88+33 +repage rgb:- 2>/dev/null | md5sum
}

# The box goes away as if OK had been pressed, and the window takes every command again.
case_box_destroyed() {
    start_program || return 1
    add_with_frequency abc
    wait_for_windows "$pid" 2 || return 1
    xdotool windowclose "$(box_window)"
    wait_for_windows "$pid" 1 || return 1
    timeout 10 xdotool windowactivate --sync "$window"
    # Typing and Add work: a bad number opens the box again.
    add_with_frequency def
    wait_for_windows "$pid" 2 || { echo "the window took no input after its box was destroyed"; return 1; }
    close_box || return 1
    # A good number is pushed and listed.
    local before
    before=$(first_row)
    add_with_frequency 75
    wait_until_idle "$pid" || return 1
    [ "$(first_row)" != "$before" ] || { echo "Add listed no record"; return 1; }
    click_exit
    expect_exit 0
}

# A DestroyNotify another client sends for the main window leaves the program running; the
# server's own, when the window is really destroyed, ends it.
case_forged_destroy() {
    start_program || return 1
    /usr/bin/python3 "$here/send_destroy_notify.py" "$window" || return 1
    # Handled after the forged event, which the server delivered first.
    add_with_frequency abc
    wait_for_windows "$pid" 2 || { echo "the program did not go on after a forged DestroyNotify"; return 1; }
    close_box || return 1
    xdotool windowclose "$window"
    expect_exit 0
}

# Keys, clicks and motion another client sends change nothing: a forged click on Add with a bad
# frequency opens no box, a forged key typed after a good one does not spoil it. The user's own
# input, handled after them, works.
case_forged_input() {
    start_program || return 1
    local before i
    before=$(first_row)
    click_frequency
    xdotool key ctrl+a type abc
    # shellcheck disable=SC2046
    /usr/bin/python3 "$here/send_input.py" "$window" click $(centre_of Button1) || return 1
    xdotool key ctrl+a type 75
    /usr/bin/python3 "$here/send_input.py" "$window" key a || return 1
    click_add
    # A box from the forged click would take the keys and block the real Add; a forged "a"
    # would make the frequency 75a, which Add refuses in a box.
    for ((i = 0; i < 200; ++i)); do
        [ "$(first_row)" != "$before" ] && break
        sleep 0.05
    done
    [ "$(first_row)" != "$before" ] || { echo "the real Add listed no record"; return 1; }
    wait_until_idle "$pid" || return 1
    [ -z "$(box_window)" ] || { echo "a forged event opened an error box"; return 1; }
    click_exit
    expect_exit 0
}

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to 30 s for the mute owner to end, which the program taking its selection does.
wait_for_owner_end() {
    local i
    for ((i = 0; i < 600; ++i)); do
        kill -0 "$owner" 2>/dev/null || return 0
        sleep 0.05
    done
    echo "the program did not take the selection within 30 s"
    return 1
}

# Two pastes from a clipboard owner that never answers, by Ctrl+V and Shift+Insert, cost one
# short wait each, not Qt's wait for every format it tries, and leave the frequency as it was.
# The keys after them are handled only once both are over: a copy, which takes the clipboard
# from that owner, ends it.
case_mute_clipboard() {
    start_program || return 1
    start_owner mute || return 1
    local started took copied
    click_frequency
    xdotool key ctrl+a type 75
    started=$(now_ms)
    xdotool key ctrl+a ctrl+v shift+Insert End type 1
    xdotool key ctrl+a ctrl+c
    wait_for_owner_end || return 1
    took=$(($(now_ms) - started))
    echo "    two pastes from a mute owner, then a key and a copy: $took ms"
    copied=$(timeout 20 xclip -o -selection clipboard)
    [ "$copied" = 751 ] || { echo "the frequency holds \"$copied\", not 751"; return 1; }
    [ "$took" -le 5000 ] || { echo "more than 5 s"; return 1; }
}

# Under a clipboard owner that never answers, a right click on an edit shows its context menu
# within 2 s, where Qt's own menu waited for the owner three times 5 s. Its Paste entry is
# enabled, as what the owner holds cannot be known; choosing it (its key P) closes the menu and
# leaves the frequency as it was.
case_mute_clipboard_menu() {
    start_program || return 1
    start_owner mute || return 1
    local started shown menu copied
    click_frequency
    xdotool key ctrl+a type 75
    wait_until_idle "$pid" || return 1
    started=$(now_ms)
    xdotool click 3 # the pointer is still over the frequency
    while [ $(($(now_ms) - started)) -lt 30000 ]; do
        menu=$(box_window 2>/dev/null) # a window may go while it is searched
        [ -n "$menu" ] && break
        sleep 0.02
    done
    shown=$(($(now_ms) - started))
    [ -n "$menu" ] || { echo "no context menu within 30 s"; return 1; }
    echo "    the context menu under a mute clipboard owner shown after $shown ms"
    xdotool key p
    wait_for_windows "$pid" 1 || { echo "Paste is not enabled in the menu"; return 1; }
    xdotool key ctrl+a ctrl+c
    wait_for_owner_end || return 1
    copied=$(timeout 20 xclip -o -selection clipboard)
    [ "$copied" = 75 ] || { echo "the frequency holds \"$copied\", not 75"; return 1; }
    [ "$shown" -le 2000 ] || { echo "more than 2 s"; return 1; }
}

# Under a mute owner of the primary selection, a middle click costs one short wait and pastes
# nothing, and Ctrl+X, which writes the clipboard, does not wait for that owner. Selecting all
# the frequency then takes the primary selection from it, which ends it.
case_mute_selection() {
    start_program || return 1
    local started took copied
    click_frequency
    xdotool key ctrl+a type 751
    xdotool key shift+Left # "1" selected, in the program's primary selection
    local i
    for ((i = 0; i < 100; ++i)); do
        [ "$(timeout 5 xclip -o -selection primary 2>/dev/null)" = 1 ] && break
        sleep 0.1
    done
    [ "$i" -lt 100 ] || { echo "the selected \"1\" is not the primary selection"; return 1; }
    start_owner mute PRIMARY || return 1
    started=$(now_ms)
    # The pointer is still over the frequency. The click is held by openbox until it has seen
    # it, while keys pass on, so the copy's keys wait for it.
    xdotool key ctrl+x click 2 && /usr/bin/python3 "$here/wait_for_pointer.py"
    xdotool key ctrl+a ctrl+c
    wait_for_owner_end || return 1
    took=$(($(now_ms) - started))
    echo "    a cut and a middle click under a mute owner of the primary selection: $took ms"
    copied=$(timeout 20 xclip -o -selection clipboard)
    [ "$copied" = 75 ] || { echo "the frequency holds \"$copied\", not 75"; return 1; }
    [ "$took" -le 2000 ] || { echo "more than 2 s"; return 1; }
}

# Pastes from owners that name their formats, every one Qt reads text from, and never send
# them, or begin a large transfer (INCR) and never send its parts: by Ctrl+V, Shift+Insert, the
# context menu's Paste and a middle click, each costs one short wait, where Qt waited 5 s for
# each format it asked, and leaves the frequency as it was. The copy after it takes the
# selection from the owner, which ends it. Each way has a program of its own, which has copied
# nothing before the paste.
case_silent_owners() {
    xvfb_start && wm_start || return 1
    local way owner_arguments started took copied
    while read -r way owner_arguments; do
        stop_program
        launch_program || return 1
        click_frequency
        xdotool key ctrl+a type 75
        wait_until_idle "$pid" || return 1
        # Taken after the typing, whose Ctrl+A takes the primary selection.
        # shellcheck disable=SC2086
        start_owner $owner_arguments || return 1
        started=$(now_ms)
        case $way in
        menu)
            xdotool click 3
            wait_for_windows "$pid" 2 || return 1
            xdotool key p
            wait_for_windows "$pid" 1 || { echo "Paste is not enabled in the menu"; return 1; }
            ;;
        # Held by openbox until it has seen it, while keys pass on.
        middle-click) xdotool click 2 && /usr/bin/python3 "$here/wait_for_pointer.py" ;;
        *) xdotool key "$way" ;;
        esac
        xdotool key ctrl+a ctrl+c
        wait_for_owner_end || return 1
        took=$(($(now_ms) - started))
        echo "    $way from \"${owner_arguments%% *}\" owner: $took ms"
        copied=$(timeout 20 xclip -o -selection clipboard)
        [ "$copied" = 75 ] || { echo "the frequency holds \"$copied\", not 75"; return 1; }
        [ "$took" -le 2000 ] || { echo "more than 2 s"; return 1; }
    done <<'END'
ctrl+v silent CLIPBOARD UTF8_STRING text/plain;charset=utf-8 COMPOUND_TEXT STRING TEXT text/plain
shift+Insert silent CLIPBOARD UTF8_STRING STRING TEXT
menu silent CLIPBOARD UTF8_STRING STRING TEXT
middle-click silent PRIMARY UTF8_STRING STRING TEXT
ctrl+v stall UTF8_STRING
END
}

# 10 MiB of Cyrillic and digits from xclip, which sends so much in parts (INCR), reach the
# frequency field whole.
case_incr_paste() {
    start_program || return 1
    yes 'Привет 75' | head -c $((10 << 20)) >"$scratch/pasted" # 16 bytes a line, none cut
    click_frequency
    local started
    started=$(now_ms)
    paste_file "$scratch/pasted" || return 1
    echo "    10 MiB pasted from xclip and shown in $(($(now_ms) - started)) ms"
    xdotool key ctrl+a ctrl+c
    wait_until_idle "$pid" || return 1
    timeout 60 xclip -o -selection clipboard >"$scratch/copied"
    cmp -s "$scratch/pasted" "$scratch/copied" ||
        { echo "the field does not hold the 10 MiB pasted: $(wc -c <"$scratch/copied") bytes copied"; return 1; }
}

# Copies the frequency, set to TEXT, and waits until another client reads it from the clipboard.
copy_frequency() {
    click_frequency
    xdotool key ctrl+a type "$1"
    xdotool key ctrl+a ctrl+c
    local i
    for ((i = 0; i < 100; ++i)); do
        [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "the clipboard does not hold the copied $1"
    return 1
}

# Ending while the program owns the clipboard, under a clipboard manager that never answers,
# costs one short wait, where Qt waited 5 s for that manager.
case_mute_manager_at_exit() {
    start_program || return 1
    start_owner mute CLIPBOARD_MANAGER || return 1
    copy_frequency 751 || return 1
    local started took
    started=$(now_ms)
    click_exit
    expect_exit 0 || return 1
    took=$(($(now_ms) - started))
    echo "    exit holding the clipboard under a mute clipboard manager: $took ms"
    [ "$took" -le 2000 ] || { echo "more than 2 s"; return 1; }
}

# A clipboard manager that pauses 0.3 s before each of its three steps, longer in all than a
# silent one is waited for, saves the text copied when the program ends, and gives it after.
case_manager_at_exit() {
    start_program || return 1
    start_helper clipboard_manager.py manager 0.3 || return 1
    copy_frequency 751 || return 1
    click_exit
    expect_exit 0 || return 1
    grep -q saved "$scratch/owner" || { echo "the clipboard manager saved nothing"; return 1; }
    local saved
    saved=$(timeout 20 xclip -o -selection clipboard)
    [ "$saved" = 751 ] || { echo "the clipboard manager holds \"$saved\", not 751"; return 1; }
}

# A clipboard offering only COMPOUND_TEXT is pasted: Cyrillic in ISO 8859-5, as Xlib writes
# it, reaches the maker field whole.
case_compound_text() {
    start_program || return 1
    # ESC - L, then "Привет" in ISO 8859-5.
    start_owner offer COMPOUND_TEXT 1b2d4cbfe0d8d2d5e2 || return 1
    click Edit1
    # The copy, handled once the paste is over, takes the clipboard from the owner, which ends it.
    xdotool key ctrl+a ctrl+v ctrl+a ctrl+c
    wait_for_owner_end || return 1
    local pasted
    pasted=$(timeout 20 xclip -o -selection clipboard)
    [ "$pasted" = "Привет" ] || { echo "the maker holds \"$pasted\", not Привет"; return 1; }
}

# The context menu's Paste follows the formats another client names: disabled for a PNG image
# alone, where its key P leaves the menu open, and enabled for COMPOUND_TEXT alone, where it
# pastes that text over the selected maker.
case_offered_formats_menu() {
    start_program || return 1
    start_owner offer image/png 89504e470d0a1a0a || return 1
    click Edit1
    xdotool click 3
    wait_for_windows "$pid" 2 || return 1
    xdotool key p
    wait_until_idle "$pid" || return 1
    [ -n "$(box_window)" ] || { echo "Paste is enabled for an image"; return 1; }
    xdotool key Escape
    wait_for_windows "$pid" 1 || return 1
    stop_owner
    start_owner offer COMPOUND_TEXT 1b2d4cbfe0d8d2d5e2 || return 1
    xdotool key ctrl+a click 3
    wait_for_windows "$pid" 2 || return 1
    xdotool key p
    wait_for_windows "$pid" 1 || { echo "Paste is not enabled for COMPOUND_TEXT"; return 1; }
    # Handled once the paste is over; the copy takes the clipboard from the owner, which ends it.
    xdotool key ctrl+a ctrl+c
    wait_for_owner_end || return 1
    local pasted
    pasted=$(timeout 20 xclip -o -selection clipboard)
    [ "$pasted" = "Привет" ] || { echo "the maker holds \"$pasted\", not Привет"; return 1; }
}

# CPU time of process PID, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The idle program's CPU over 10 s with a megabyte in the focused frequency field, which keeps
# the whole text.
case_huge_paste() {
    start_program || return 1
    head -c 1048576 /dev/zero | tr '\0' 9 >"$scratch/pasted"
    # Serves one paste, then ends.
    xclip -quiet -loops 1 -selection clipboard -i "$scratch/pasted" 2>/dev/null &
    local clip=$! before after percent i
    click_frequency
    xdotool key ctrl+a ctrl+v
    for ((i = 0; i < 600; ++i)); do
        kill -0 "$clip" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$clip" 2>/dev/null && { kill "$clip"; echo "the paste was not taken"; return 1; }
    wait_until_idle "$pid" || return 1
    before=$(cpu_ticks "$pid")
    sleep 10
    after=$(cpu_ticks "$pid")
    percent=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
        'BEGIN {printf "%.1f", 100 * t / hz / 10}')
    echo "    idle CPU over 10 s with 1 MiB in the focused frequency field: $percent % of a core"
    # Copied back out of the field: the whole text.
    xdotool key ctrl+a ctrl+c
    wait_until_idle "$pid" || return 1
    cmp -s "$scratch/pasted" <(timeout 20 xclip -o -selection clipboard) ||
        { echo "the field does not hold the whole megabyte"; return 1; }
    awk -v p="$percent" -v limit=$idle_cpu_limit_percent 'BEGIN {exit !(p <= limit)}' ||
        { echo "more than $idle_cpu_limit_percent % of a core"; return 1; }
}

# Resident memory of process PID, in MB.
resident_mb() { awk '/^VmRSS:/ {print int($2 / 1024)}' "/proc/$1/status"; }

# The window that owns the clipboard, 0 for none.
clipboard_owner() {
    /usr/bin/python3 -c 'from Xlib import display
d = display.Display()
print(d.get_selection_owner(d.intern_atom("CLIPBOARD")))'
}

# Pastes file into the focused edit, once xclip owns the clipboard (it reads the whole file
# first), and waits until xclip has served it.
paste_file() {
    local before i
    before=$(clipboard_owner)
    xclip -quiet -loops 1 -selection clipboard -i "$1" 2>/dev/null &
    local clip=$!
    for ((i = 0; i < $(scaled 200); ++i)); do
        [ "$(clipboard_owner)" != "$before" ] && break
        sleep 0.05
    done
    xdotool key ctrl+a ctrl+v
    for ((i = 0; i < $(scaled 1200); ++i)); do
        kill -0 "$clip" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$clip" 2>/dev/null && { kill "$clip"; echo "the paste was not taken"; return 1; }
    wait_until_idle "$pid"
}

# 2 MiB pasted into the frequency field and deleted, three times: the edit's undo history keeps
# no copy of it, so the resident memory after the last deletion is at most 128 MB above the
# start's (QLineEdit's own history kept some 65 MB a cycle; glibc keeps some of what was freed).
case_paste_cycles() {
    start_program || return 1
    head -c $((2 << 20)) /dev/zero | tr '\0' 9 >"$scratch/pasted"
    click_frequency
    local cycle rss start
    start=$(resident_mb "$pid")
    echo "    resident memory at start: $start MB"
    for cycle in 1 2 3; do
        paste_file "$scratch/pasted" || return 1
        rss=$(resident_mb "$pid")
        xdotool key ctrl+a Delete
        wait_until_idle "$pid" || return 1
        echo "    cycle $cycle: $rss MB with 2 MiB in the field, $(resident_mb "$pid") MB after deleting it"
    done
    [ "$(resident_mb "$pid")" -le $((start + 128)) ] || { echo "the pastes kept memory"; return 1; }
    click_exit
    expect_exit 0
}

# AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.
ldd "$program" | grep libasan >/dev/null && asan=1 || asan=
failed=0
for name in box_destroyed forged_destroy forged_input mute_clipboard mute_clipboard_menu \
    mute_selection silent_owners compound_text offered_formats_menu huge_paste incr_paste \
    paste_cycles mute_manager_at_exit manager_at_exit; do
    [ -n "$only" ] && ! grep -qE -- "$only" <<<"$name" && continue
    if [ -n "$asan" ] && [ "$name" = paste_cycles ]; then
        echo "skipped: $name, as freed memory stays in AddressSanitizer's quarantine"
        continue
    fi
    : >"$log"
    "case_$name" >"$result" 2>&1
    status=$?
    stop_owner
    stop_program
    xvfb_stop
    if [ $status -eq 0 ]; then
        echo "ok: $name"
        cat "$result"
    else
        echo "FAILED: $name"
        failed=1
        sed 's/^/    | /' "$result" "$log"
    fi
done
exit $failed
