# Sourced by the scripts that run Windows programs: a private 32-bit Wine prefix and display.
#   TANDRIL_WINE_ROOT   folder for the prefix (default: build/wine)
# After sourcing: WINEPREFIX is ready (created on first use) and wine_start_display / wine_stop
# start Xvfb and stop everything of the prefix.
TANDRIL_ROOT=${TANDRIL_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
TANDRIL_WINE_ROOT=${TANDRIL_WINE_ROOT:-$TANDRIL_ROOT/build/wine}
export WINEPREFIX="$TANDRIL_WINE_ROOT/prefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono/Gecko offers, no menu files written into the Linux desktop, no crash dialog that waits.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

wine_prepare_prefix() {
    if [ -f "$WINEPREFIX/.tandril-ready" ]; then return 0; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$TANDRIL_WINE_ROOT"
    env -u DISPLAY wineboot -i >/dev/null 2>&1 || return 1
    # Without a window manager, each DestroyWindow of a managed window waits 2 s.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Opening a folder (CreateGroup over DDE) starts an explorer window: make it a no-op.
    wine reg delete 'HKCR\Folder\shell\open\ddeexec' /f >/dev/null 2>&1
    wine reg add 'HKCR\Folder\shell\open\command' /ve /d 'C:\windows\system32\cmd.exe /c exit' /f \
        >/dev/null 2>&1
    if ls /usr/share/wine/fonts/*.ttf >/dev/null 2>&1; then
        cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    fi
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    touch "$WINEPREFIX/.tandril-ready"
}

wine_start_display() {
    if [ -n "${TANDRIL_XVFB_PID:-}" ]; then return 0; fi
    local n=${TANDRIL_DISPLAY:-$(( 90 + RANDOM % 400 ))}
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    TANDRIL_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
    done
}

# Starts the prefix's server and one idle Wine process with no pipe attached, so that Wine's helper
# processes never inherit a test's output pipe (CTest would wait for it to close).
wine_keep_alive() {
    wineserver -p >/dev/null 2>&1 </dev/null
    wine "$1" >/dev/null 2>&1 </dev/null &
    sleep 2
}

wine_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${TANDRIL_XVFB_PID:-}" ]; then
        kill "$TANDRIL_XVFB_PID" 2>/dev/null || true
        wait "$TANDRIL_XVFB_PID" 2>/dev/null || true
        unset TANDRIL_XVFB_PID
    fi
}

# Copies the prepared prefix (wine_prepare_prefix) to $1 and makes the copy the current prefix,
# so that a test can change its prefix without disturbing others. The copy's server is separate:
# stop it with `wineserver -k` while WINEPREFIX still names the copy.
wine_clone_prefix() {
    # The copy comes from the pristine template when one is named, so that tests running in the
    # working prefix meanwhile cannot change what is copied.
    local source="${TANDRIL_TEMPLATE_PREFIX:-$WINEPREFIX}"
    if [ ! -f "$source/.tandril-ready" ]; then wine_prepare_prefix || return 1; fi
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    cp -a "$source" "$1" || return 1
    export WINEPREFIX="$1"
}
