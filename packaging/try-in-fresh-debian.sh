#!/bin/bash
# Installs a built package into a fresh Debian 12 made by debootstrap, starts the installed
# program on a private X server and saves a screenshot of its window. Fails when the installed
# program cannot load a library it links or shows no window. Needs root, debootstrap, Xvfb,
# openbox, xdotool and ImageMagick; the new system gets its packages from this machine's apt
# sources.
#   packaging/try-in-fresh-debian.sh PACKAGE.deb [FOLDER]
# FOLDER (default build-package/fresh-debian/) receives the system, the logs and window.png.
set -euo pipefail

deb=$(realpath "$1")
folder=$(realpath -m "${2:-build-package/fresh-debian}")
root=$folder/bookworm
here=$(dirname "$(realpath "$0")")

if [ -e "$root" ]; then
    echo "$root exists already; remove it for a fresh system" >&2
    exit 1
fi
mkdir -p "$folder"

cleanup() {
    xvfb_stop
    mountpoint -q "$root/tmp/.X11-unix" && umount "$root/tmp/.X11-unix"
    mountpoint -q "$root/proc" && umount "$root/proc"
    return 0
}
source "$here/../tests/x11/xvfb.sh"
trap cleanup EXIT

# The first source this machine's apt takes bookworm from.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 == "bookworm" {print $1; exit}')
[ -n "$mirror" ] || { echo "this machine's apt sources have no bookworm" >&2; exit 1; }

SECONDS=0
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$folder/debootstrap.log"
echo "debootstrap from $mirror: ${SECONDS} s"

# The same apt sources as this machine, with the keys they name.
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -f "$root/etc/apt/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    cp "$list" "$root$list"
    for key in $(sed -nE 's/.*[Ss]igned-[Bb]y(: *|=)([^] ]+).*/\2/p' "$list"); do
        [ -f "$key" ] && [ ! -e "$root$key" ] && install -D -m 644 "$key" "$root$key"
    done
done
cp "$deb" "$root/"
mount -t proc proc "$root/proc"

SECONDS=0
chroot "$root" sh -c "apt-get update -q && cd / &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 ./$(basename "$deb")" >"$folder/install.log" 2>&1 ||
    { tail -20 "$folder/install.log" >&2; exit 1; }
echo "apt-get install: ${SECONDS} s; $(grep -E 'newly installed' "$folder/install.log")"

unresolved=$(chroot "$root" ldd /usr/bin/monitor-stack | grep 'not found' || true)
[ -z "$unresolved" ] || { echo "the installed program cannot load: $unresolved" >&2; exit 1; }

# The program inside the system draws on a server outside it, through the shared socket folder.
xvfb_start 1024x768x24
wm_start
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
chroot "$root" env -i DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb HOME=/root LANG=C.UTF-8 \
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
kill "$(xdotool getwindowpid "$window")"
echo "window shown; screenshot in $folder/window.png"
