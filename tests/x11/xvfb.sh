# Shell functions for checks that run the real program on a private X server. Source this file.
#   xvfb_start [WxHxDEPTH]  starts Xvfb on a free display; exports DISPLAY, sets XVFB_PID
#   wm_start                starts openbox on it; sets WM_PID
#   wait_for_window NAME    prints the id of the first window titled NAME (waits up to 10 s)
#   xvfb_stop               ends the window manager and the server

# Under AddressSanitizer: libxkbcommon-x11 copies the X server's atom names with strndup of their
# exact length (they carry no NUL), which strict_string_checks reports though nothing past the
# reply is read. Later flags override earlier ones.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

xvfb_start() {
    local ready
    ready=$(mktemp)
    # -displayfd picks a free display and writes its number once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$ready" 2>/dev/null &
    XVFB_PID=$!
    local i
    for ((i = 0; i < 200; ++i)); do
        [ -s "$ready" ] && break
        sleep 0.05
    done
    [ -s "$ready" ] || { echo "Xvfb did not start" >&2; rm -f "$ready"; return 1; }
    DISPLAY=:$(head -n1 "$ready")
    export DISPLAY
    rm -f "$ready"
}

wm_start() {
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    local i
    for ((i = 0; i < 200; ++i)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    return 1
}

wait_for_window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

xvfb_stop() {
    # wait reports the signal that ended them; under set -e that must not end the caller.
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null && { wait "$WM_PID" 2>/dev/null || true; }
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && { wait "$XVFB_PID" 2>/dev/null || true; }
    WM_PID= XVFB_PID=
    return 0
}
