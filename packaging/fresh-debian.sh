# Shell functions that make a fresh, minimal Debian with debootstrap and run commands in it.
# Source this file; they need root, debootstrap and util-linux's unshare.
#   fresh_debian RELEASE ROOT        makes a fresh RELEASE (bookworm, trixie) in ROOT, which must
#                                    not exist, its apt sources this machine's Debian mirror
#   in_debian [--x11] ROOT CMD...    runs CMD in ROOT, in a mount and PID namespace of its own:
#                                    proc, sys and dev are mounted there and go when CMD ends, as
#                                    does every process CMD started; --x11 shares this machine's
#                                    X server sockets
#   remove_debian ROOT               removes ROOT, refusing while anything is mounted in it
#   running_release                  prints this machine's release, as debootstrap names it
# The bare system debootstrap makes is kept in /var/cache/monitor-stack/ for a week and unpacked
# from there; what is installed into ROOT afterwards never is.

running_release() {
    (. /etc/os-release && echo "${VERSION_CODENAME:?this machine names no Debian release}")
}

# Prints the address this machine's apt takes its own release's suite SUFFIX from ("",
# "-updates", "-security"), or nothing.
apt_source_of() {
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' |
        awk -v suite="$(running_release)$1" '$2 == suite { print $1; exit }'
}

fresh_debian() {
    local release=$1 root=$2 mirror cache=/var/cache/monitor-stack
    local bare=$cache/$release-minbase.tar
    mirror=$(apt_source_of "")
    [ -n "$mirror" ] || { echo "this machine's apt sources name no Debian mirror" >&2; return 1; }
    mkdir -p "$root"
    if [ -n "$(find "$bare" -mtime -7 2>/dev/null)" ]; then
        tar -C "$root" -xf "$bare"
    else
        # In a mount namespace, so a debootstrap that stops half way leaves nothing mounted.
        unshare --mount debootstrap --variant=minbase "$release" "$root" "$mirror" \
            >"$root.debootstrap.log" 2>&1 ||
            { tail -20 "$root.debootstrap.log" >&2; return 1; }
        rm -f "$root.debootstrap.log"
        mkdir -p "$cache"
        tar -C "$root" -cf "$bare.$$" . && mv "$bare.$$" "$bare"
    fi
    # The release's own suites, from where this machine takes the same suites of its release.
    local suffix source
    : >"$root/etc/apt/sources.list"
    for suffix in "" -updates -security; do
        source=$(apt_source_of "$suffix")
        [ -n "$source" ] && echo "deb $source $release$suffix main" >>"$root/etc/apt/sources.list"
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

in_debian() {
    local x11=
    [ "$1" = --x11 ] && { x11=1; shift; }
    local root=$1
    shift
    unshare --mount --pid --fork --kill-child --mount-proc="$root/proc" sh -c '
        root=$1 x11=$2
        shift 2
        mount -t sysfs sysfs "$root/sys" && mount --rbind /dev "$root/dev" || exit 1
        if [ -n "$x11" ]; then
            mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" ||
                exit 1
        fi
        exec chroot "$root" "$@"' sh "$root" "$x11" "$@"
}

remove_debian() {
    [ -e "$1" ] || return 0
    if findmnt -rn -o TARGET | grep "^$(realpath "$1")/" >/dev/null; then
        echo "$1 still has file systems mounted in it; unmount them first" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}
