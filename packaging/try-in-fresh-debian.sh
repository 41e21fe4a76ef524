#!/bin/bash
# Installs a built package into a fresh Debian made by debootstrap, starts the installed program
# on a private X server and saves a screenshot of its window. Fails when the installed program
# cannot load a library it links, shows no window or, closed from its title bar, does not end
# with status 0. Needs root; installs debootstrap and the
# X tools it uses when they are missing. The new system gets its packages from this machine's
# Debian mirror.
#   packaging/try-in-fresh-debian.sh [--release bookworm|trixie] PACKAGE.deb [FOLDER]
# The release is this machine's unless named. FOLDER (default build-package/fresh-debian/)
# receives the logs and window.png; the system is made in FOLDER/RELEASE/ and removed once the
# check passes. After a failure it stays there for a look, and the next run removes it.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/fresh-debian.sh"

release=$(running_release)
if [ "${1:-}" = --release ]; then
    release=$2
    shift 2
fi
[ $# -ge 1 ] || { sed -n 's/^#   //p' "$0" >&2; exit 2; }
deb=$(realpath "$1")
folder=$(realpath -m "${2:-build-package/fresh-debian}")
root=$folder/$release

"$here/../scripts/install-deps.sh" --only debootstrap xvfb openbox xdotool x11-utils imagemagick
source "$here/../tests/x11/xvfb.sh"

remove_debian "$root"
mkdir -p "$folder"
rm -f "$folder"/*.log "$folder/window.png"
kept_system() {
    xvfb_stop
    [ -d "$root" ] && echo "the system stays in $root ($(du -sh --one-file-system "$root" | cut -f1))" >&2
    return 0
}
trap kept_system EXIT

SECONDS=0
fresh_debian "$release" "$root"
echo "fresh Debian $release in $root: ${SECONDS} s"
cp "$deb" "$root/"

SECONDS=0
in_debian "$root" sh -c "apt-get update -q && cd / &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 ./$(basename "$deb")" \
    >"$folder/install.log" 2>&1 || { tail -20 "$folder/install.log" >&2; exit 1; }
echo "apt-get install: ${SECONDS} s; $(grep -E 'newly installed' "$folder/install.log")"

unresolved=$(in_debian "$root" ldd /usr/bin/monitor-stack | grep 'not found' || true)
[ -z "$unresolved" ] || { echo "the installed program cannot load: $unresolved" >&2; exit 1; }

# The program inside the system draws on a server outside it, through the shared socket folder.
xvfb_start 1024x768x24
wm_start
in_debian --x11 "$root" env -i DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb HOME=/root LANG=C.UTF-8 \
    PATH=/usr/bin:/bin monitor-stack >"$folder/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window Form1) || true
if [ -z "$window" ]; then
    if kill "$program_pid" 2>/dev/null; then
        status="still running"
    else
        status=0
        wait "$program_pid" || status=$?
    fi
    echo "the installed program showed no window (status $status):" >&2
    cat "$folder/program.log" >&2
    exit 1
fi
sleep 1
import -window root "$folder/window.png"
echo "window shown: $(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s%s", sep, $2; sep = " x " }');" \
    "screenshot in $folder/window.png"
# Closed from its title bar, the program ends, and its namespace with it.
click_close_control "$window"
wait_for_exit "$program_pid"
[ "$status" = 0 ] || { echo "closed, the program ended with status $status" >&2; exit 1; }
remove_debian "$root"
echo "removed $root; $folder holds the logs and window.png ($(du -sh "$folder" | cut -f1))"
