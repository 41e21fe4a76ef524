#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments; does
# nothing when all are present. Waits for another apt run to finish instead of failing.
# MONITOR_STACK_SKIP_INSTALL=1 skips this step for those who manage their packages themselves.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev fonts-liberation2 libgtest-dev libxcb1-dev)
# --tests adds what the checks on a private X server use.
if [ "${1:-}" = --tests ]; then
    shift
    packages+=(xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick dbus-daemon dbus-bin
               at-spi2-core python3-pyatspi)
fi
packages+=("$@")
[ "${MONITOR_STACK_SKIP_INSTALL:-0}" = 1 ] && exit 0

# Prints what to run by hand, then stops.
sudo=$([ "$(id -u)" -eq 0 ] || echo "sudo ")
cannot_install() {
    {
        echo "$1"
        echo "The build needs these Debian packages: ${missing[*]}"
        echo "Install them with:"
        echo "    ${sudo}apt-get install --no-install-recommends ${missing[*]}"
        echo "or, if you provide them yourself, set MONITOR_STACK_SKIP_INSTALL=1."
    } >&2
    exit 1
}

missing=("${packages[@]}")
command -v dpkg-query >/dev/null && command -v apt-get >/dev/null ||
    cannot_install "This machine has no apt, so the packages cannot be installed here."
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        cannot_install "Installing packages needs root, and sudo is not installed."
    as_root=(sudo)
fi

# Runs apt-get as root; while another apt or dpkg run holds a lock, waits and tries again, for
# up to 15 minutes. Lock::Timeout alone covers only dpkg's lock, not the package lists' lock
# that update takes.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
apt_get() {
    local deadline=$((SECONDS + 900)) status
    while :; do
        status=0
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1 | tee "$log" || status=$?
        [ "$status" -eq 0 ] && return 0
        grep -qE 'Could not get lock|Unable to lock|Unable to acquire' "$log" &&
            [ $SECONDS -lt $deadline ] || return "$status"
        echo "Another apt run holds its lock; trying again in 5 s."
        sleep 5
    done
}

echo "Installing ${missing[*]}"
apt_get update -qq || cannot_install "apt-get update failed (above)."
apt_get install -y -qq --no-install-recommends "${missing[@]}" ||
    cannot_install "apt-get install failed (above)."
