#!/usr/bin/env bash
# Runs Debian's screen reader Orca against the program on a private X server, drives the window
# with keys and checks what Orca speaks: the window and the grid at start, each control on Tab,
# a search found and not found, an Add, a Clear and the error box (its role, title and message);
# an empty row, the headings, and nothing of the grid after a Delete or Clear pressed on its
# button. With beside-another-orca, a stand-in for the user's own Orca runs meanwhile.
#   orca_speech.sh PROGRAM [beside-another-orca]
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

# Orca will not start while `pgrep -u UID -x orca` finds another process of the same user named
# orca, the user's own screen reader too. In a process namespace of its own, with its own /proc,
# the check's Orca sees only the check's processes, and everything the check started ends with it.
in_own_namespace=(unshare --user --map-current-user --pid --fork --kill-child --mount-proc)
if [ -z "${IN_OWN_PROCESS_NAMESPACE:-}" ]; then
    if [ "${2:-}" = beside-another-orca ]; then
        # What Orca looks for: a process of this user whose name is orca.
        stand_in=$(mktemp -d)
        cp "$(command -v sleep)" "$stand_in/orca"
        "$stand_in/orca" infinity &
        stand_in_pid=$!
        trap 'kill "$stand_in_pid" 2>/dev/null; rm -rf "$stand_in"' EXIT
    fi
    if "${in_own_namespace[@]}" true 2>/dev/null; then
        status=0
        IN_OWN_PROCESS_NAMESPACE=1 "${in_own_namespace[@]}" -- "$0" "$@" || status=$?
        exit "$status"
    fi
    if pgrep -u "$(id -u)" -x orca >/dev/null; then
        echo "skipped: another Orca of this user runs, and unshare cannot make a process namespace here"
        exit 77
    fi
fi

if [ -z "${ON_PRIVATE_SESSION_BUS:-}" ]; then
    # Runs again on a private session bus, which ends with it, with nothing of the caller's
    # display or scale.
    exec env -u DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
        ON_PRIVATE_SESSION_BUS=1 QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
        dbus-run-session -- "$0" "$@"
fi
source "$here/xvfb.sh"

# Orca, speech-dispatcher and dconf keep their settings and sockets here, apart from the user's.
work=$(mktemp -d)
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Orca speaks into a module that makes no sound; what it says is in its debug log.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
EOF
log=$work/orca.log

# Ends what this check started, each by its PID; whatever has already gone is passed over.
stop_all() {
    set +e
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
    # Orca ignores SIGTERM; script ends with it.
    [ -n "${orca_pid:-}" ] && kill -KILL "$orca_pid" 2>/dev/null
    [ -n "${script_pid:-}" ] && wait "$script_pid" 2>/dev/null
    # Orca started speech-dispatcher, which runs on apart from it.
    local speechd_pid
    speechd_pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null) &&
        kill "$speechd_pid" 2>/dev/null
    accessibility_stop
    xvfb_stop
    rm -rf "$work"
}
trap stop_all EXIT

# Every text Orca has spoken so far, one a line.
spoken() {
    [ -f "$log" ] || return 0
    tr -d '\r' <"$log" | sed -nE "s/^.*SPEECH OUTPUT: '(.*)' ?(\{.*)?$/\1/p"
}

# Orca 43 speaks the role of a button as "push button", Orca 48 as "button".
button_role="push button"
[ "$(dpkg-query -W -f '${Version}' orca | cut -d. -f1)" -ge 48 ] && button_role=button

# Waits up to 30 s for Orca to speak TEXT in a line after the first FROM lines it spoke; on
# failure prints what it spoke since then and stops. TEXT names a button's role "push button".
expect_speech() { # from text what
    local i text=${2//push button/$button_role}
    for ((i = 0; i < 600; ++i)); do
        if spoken | tail -n +$(($1 + 1)) | grep -F -- "$text" >/dev/null; then
            echo "ok: $3: $text"
            return 0
        fi
        sleep 0.05
    done
    echo "FAIL: $3: Orca did not say \"$text\"; it said:" >&2
    spoken | tail -n +$(($1 + 1)) | sed 's/^/    /' >&2
    echo "Orca's log ends:" >&2
    tr -d '\r' <"$log" 2>/dev/null | tail -n 5 | sed 's/^/    /' >&2
    exit 1
}

# Presses KEYS (xdotool key names) and waits for Orca to speak TEXT.
press() { # keys text what
    local from
    from=$(spoken | wc -l)
    xdotool key --delay 100 $1
    expect_speech "$from" "$2" "$3"
}

type_text() {
    xdotool type --delay 100 "$1"
}

xvfb_start
wm_start
accessibility_start

# Outside a namespace of its own, Orca will not start while another Orca of the same user runs,
# so these checks take turns. Only this shell holds the lock, so it ends with it.
if [ -z "${IN_OWN_PROCESS_NAMESPACE:-}" ]; then
    exec 9>"${TMPDIR:-/tmp}/monitor-stack-orca-check.$(id -u).lock"
    flock -w 240 9 || { echo "FAIL: another Orca check held the lock for 4 minutes" >&2; exit 1; }
fi

# Orca writes its debug file in 8 KB blocks, but each line at once to a terminal: script gives it
# one and copies it to the log. The shell that script starts becomes Orca, so its PID is Orca's.
script -qfc "echo \$\$ >'$work/orca.pid'; exec orca --debug-file=/dev/tty" "$log" \
    </dev/null >/dev/null 2>&1 9>&- &
script_pid=$!
expect_speech 0 "Screen reader on." "Orca started"
orca_pid=$(cat "$work/orca.pid")

from=$(spoken | wc -l)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 9>&- &
app_pid=$!
[ -n "$(wait_for_window Form1)" ] || { echo "FAIL: no window titled Form1" >&2; exit 1; }
expect_speech "$from" "Form1." "the window at start"
expect_speech "$from" "стек мониторов" "the grid at start"

# Tab goes from the grid through the buttons and the fields in the layout's order, and back.
press Tab "добавить push button." "Tab"
press Tab "фирма text." "Tab"
press Tab "марка text." "Tab"
press Tab "частота text." "Tab"
press Tab "цена text." "Tab to the record's price"
press Tab "удалить push button." "Tab"
press Tab "поиск push button." "Tab"
press Tab "цена для поиска text." "Tab to the search price"
press Tab "очистить стек push button." "Tab"
press Tab "выход push button." "Tab"
press Tab "стек мониторов" "Tab back to the grid"

press Tab "добавить push button." "Tab"
press space "записей в стеке: 1" "Add"
press "Tab Tab Tab Tab Tab Tab" "поиск push button." "Tab to search"
press space "нет такого монитора" "search for 700"
press Tab "цена для поиска text." "Tab to the search price"
type_text 200
press shift+Tab "поиск push button." "back to search"
press space "AMD Athlon3000''" "search for 200"

press Tab "цена для поиска text." "Tab to the search price"
type_text abc
press shift+Tab "поиск push button." "back to search"
from=$(spoken | wc -l)
press space "'abc' is not a valid integer value" "the error box"
expect_speech "$from" "alert monitor-stack." "the error box's role and title"
press Return "поиск push button." "the error box closed"

press "Tab Tab" "очистить стек push button." "Tab to clear"
press space "стек пуст" "Clear"

# What Orca spoke since the first FROM lines must not name the grid or a cell: the focus stayed
# on the button.
expect_no_grid_speech() { # from what
    local said
    said=$(spoken | tail -n +$(($1 + 1)))
    if grep -qE "стек мониторов|table|незаполнено|blank|фирма|марка|частота|AMD|Athlon|3000" <<<"$said"; then
        echo "FAIL: $2: Orca spoke of the grid though the focus stayed on the button:" >&2
        sed 's/^/    /' <<<"$said" >&2
        exit 1
    fi
    echo "ok: $2: nothing of the grid"
}

# Two records, then the grid, its empty last row and its headings.
press "Tab Tab Tab" "добавить push button." "Tab to add"
from=$(spoken | wc -l)
press space "записей в стеке: 1" "Add"
press space "записей в стеке: 2" "Add"
expect_no_grid_speech "$from" "Add"
press shift+Tab "стек мониторов" "back to the grid"
from=$(spoken | wc -l)
press ctrl+End "незаполнено" "the empty row"
# Orca echoes the Control key by name; the rest is what it said of the row.
words=$(spoken | tail -n +$((from + 1)) | grep -vx 'left control *' | tr -s ' .' '\n\n' |
    grep -c .)
[ "$words" -eq 1 ] || {
    echo "FAIL: the empty row took $words words:" >&2
    spoken | tail -n +$((from + 1)) | sed 's/^/    /' >&2
    exit 1
}
echo "ok: the empty row is one word"
# Ctrl+End went to the last column; a new column is read with its heading.
press Left "частота" "the frequency heading"
press Home "фирма" "the firma heading"

# Delete, then Clear, each removing the grid's current row while the focus is on the button;
# the next key's speech shows that nothing came before it.
press "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" "удалить push button." "back to delete"
from=$(spoken | wc -l)
press space "записей в стеке: 1" "Delete"
press Tab "поиск push button." "Tab"
expect_no_grid_speech "$from" "Delete"
press "Tab Tab" "очистить стек push button." "Tab to clear"
from=$(spoken | wc -l)
press space "стек пуст" "Clear"
press Tab "выход push button." "Tab"
expect_no_grid_speech "$from" "Clear"
