#!/bin/bash
# Installs a built package into a fresh Debian 12 made by debootstrap, starts the installed
# program on a private X server and saves a screenshot of its window. Needs root, debootstrap,
# Xvfb, openbox, xdotool and ImageMagick, and reaches deb.debian.org.
#   packaging/try-in-fresh-debian.sh PACKAGE.deb [FOLDER]
# FOLDER (default build-fresh-debian/) receives the system, install.log and window.png.
set -euo pipefail

deb=$(realpath "$1")
folder=$(realpath -m "${2:-build-fresh-debian}")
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

SECONDS=0
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$folder/debootstrap.log"
echo "debootstrap: ${SECONDS} s"

cp /etc/resolv.conf "$root/etc/resolv.conf"
cat >"$root/etc/apt/sources.list" <<'EOF'
deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
cp "$deb" "$root/"
mount -t proc proc "$root/proc"

SECONDS=0
chroot "$root" sh -c "apt-get update -q && cd / &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 ./$(basename "$deb")" >"$folder/install.log" 2>&1
echo "apt-get install: ${SECONDS} s; $(grep -E 'newly installed' "$folder/install.log")"

# The program inside the system draws on a server outside it, through the shared socket folder.
xvfb_start 1024x768x24
wm_start
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
chroot "$root" env -i DISPLAY="$DISPLAY" HOME=/root LANG=C.UTF-8 PATH=/usr/bin:/bin \
    monitor-stack >"$folder/program.log" 2>&1 &
window=$(wait_for_window Form1) || true
[ -n "$window" ] || { echo "the installed program showed no window" >&2; exit 1; }
sleep 1
import -window root "$folder/window.png"
kill "$(xdotool getwindowpid "$window")"
echo "window shown; screenshot in $folder/window.png"
