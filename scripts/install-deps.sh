#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any named as arguments; does
# nothing when all are present. Waits for another apt run to finish instead of failing.
# MONITOR_STACK_SKIP_INSTALL=1 skips this step for those who manage their packages themselves.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-translations-l10n fonts-liberation2 fonts-freefont-ttf
          libgtest-dev libxcb1-dev)
# --only installs the packages named alone, for a tool that builds nothing.
if [ "${1:-}" = --only ]; then
    shift
    packages=()
fi
# --tests adds what the checks on a private X server use.
if [ "${1:-}" = --tests ]; then
    shift
    packages+=(xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick dbus-daemon dbus-bin
               at-spi2-core python3-pyatspi python3-xlib xclip orca speech-dispatcher espeak-ng
               weston xwayland)
fi
packages+=("$@")
[ "${MONITOR_STACK_SKIP_INSTALL:-0}" = 1 ] && exit 0

# Prints what to run by hand, then stops. With "as root" the command is the one for root, for a
# user whose sudo is missing or refused.
cannot_install() {
    local run="apt-get install --no-install-recommends ${missing[*]}" who="Install them with:"
    if [ "$(id -u)" -ne 0 ]; then
        if [ "${2:-}" = "as root" ] || ! command -v sudo >/dev/null; then
            who="Install them as root with:"
            run="su -c '$run'"
        else
            run="sudo $run"
        fi
    fi
    {
        echo "$1"
        echo "The build needs these Debian packages: ${missing[*]}"
        echo "$who"
        echo "    $run"
        echo "or, if you provide them yourself, set MONITOR_STACK_SKIP_INSTALL=1."
    } >&2
    exit 1
}

missing=("${packages[@]}")
command -v dpkg-query >/dev/null && command -v apt-get >/dev/null ||
    cannot_install "This machine has no apt, so the packages cannot be installed here."
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep 'install ok installed' >/dev/null ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        cannot_install "Installing packages needs root, and sudo is not installed." "as root"
    # Asks for the password here, once, so a refusal is told apart from a failing apt-get.
    sudo -n true 2>/dev/null || sudo true 2>/dev/null ||
        cannot_install "sudo refused to run apt-get for $(id -un)." "as root"
    as_root=(sudo)
fi

# Runs apt-get as root, its output kept in a log and shown only when it fails. While another apt
# or dpkg run holds one of apt's locks, says so once and tries again every 5 s, for up to 15
# minutes. A loop rather than apt's Lock::Timeout, which covers dpkg's lock but not the lock on
# the package lists that update takes.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
lock_lines='^E: (Could not get lock|Unable to lock|Unable to acquire)'
apt_get() {
    local deadline=$((SECONDS + 900)) noted=0 status
    while :; do
        status=0
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Dpkg::Use-Pty=0 "$@" \
            >"$log" 2>&1 || status=$?
        [ "$status" -eq 0 ] && return 0
        if ! grep -qE "$lock_lines" "$log" || [ $SECONDS -ge $deadline ]; then
            cat "$log" >&2
            return "$status"
        fi
        [ $((noted++)) -eq 0 ] && echo "Waiting for another apt run to finish: it holds the lock..."
        sleep 5
    done
}

echo "Installing ${missing[*]} and what they need..."
apt_get update || cannot_install "apt-get update failed (above)."
apt_get install -y --no-install-recommends "${missing[@]}" ||
    cannot_install "apt-get install failed (above)."
echo "Installed ${missing[*]}."
