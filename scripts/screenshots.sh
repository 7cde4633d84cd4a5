#!/usr/bin/env bash
# Pictures of every page: installs the demo product interactively from diskettes in drive A: with
# the e2e robot under Wine on a private Xvfb display, removes it again, and installs it once more
# from a damaged copy to show the error dialog; it saves a PNG of each page while it is on screen
# into docs/screenshots/ and checks a few pixels of each (a page on top of the backdrop, not a
# black or empty screen). Pages that go by by themselves (copy, removing, unregistering) are held
# on screen by the robot's freeze while they are shot.
# Installs the Debian packages first unless SCREENSHOTS_SKIP_DEPS=1; builds the native and the
# Windows configurations unless SCREENSHOTS_SKIP_BUILD=1 (then SETUP_EXE, ROBOT, STAND_IN and
# DISKTOOL, the native one, name the programs). Work files go to build/screenshots
# (SCREENSHOTS_WORK), the pictures to docs/screenshots (SCREENSHOTS_OUT). With
# SCREENSHOTS_PREFIX_READY=1 the current WINEPREFIX and DISPLAY are used as they are (an e2e
# scenario's own).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
WORK=${SCREENSHOTS_WORK:-$ROOT/build/screenshots}
OUT=${SCREENSHOTS_OUT:-$ROOT/docs/screenshots}

stage() { printf '\n== %s\n' "$*"; }
fail() {
    [ -z "${DISPLAY:-}" ] || import -window root -display "$DISPLAY" "$WORK/failed.png" 2>/dev/null || true
    echo "screenshots: FAILED: $*" >&2
    exit 1
}

if [ "${SCREENSHOTS_SKIP_DEPS:-0}" != 1 ]; then
    stage "Debian packages"
    scripts/install-deps.sh
fi

if [ "${SCREENSHOTS_SKIP_BUILD:-0}" != 1 ]; then
    stage "builds"
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$JOBS" >/dev/null
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$JOBS" >/dev/null
    SETUP_EXE=$ROOT/build/windows/src/app/pages/setup.exe
    ROBOT=$ROOT/build/windows/tests/e2e/robot.exe
    STAND_IN=$ROOT/build/windows/tests/e2e/_virodir.exe
    DISKTOOL=$ROOT/build/native/tools/disktool/disktool
fi
for program in "$SETUP_EXE" "$ROBOT" "$STAND_IN" "$DISKTOOL"; do
    [ -x "$program" ] || fail "not built: $program"
done

stage "the demo product's diskettes"
rm -rf "$WORK"
mkdir -p "$OUT"
source scripts/demo-product.sh
demo_product "$WORK/product" "$SETUP_EXE"
# Diskette 2 has to begin inside the setup program's member of PROGRAM.AR1, a third of the way
# into its stored bytes, so that the diskette prompt comes while that file is copied. Where the
# member lies depends on how well it compresses: a set of one diskette shows it first.
build_set() {
    (cd "$WORK/product" && "$DISKTOOL" build set.manifest "../$1" --quiet ${2:+--capacity "$2"} \
        --setup "$SETUP_EXE" >/dev/null 2>&1) || fail "disktool build $1"
}
build_set whole
# The archive header, then each member's 346-byte header and stored bytes.
read -r member_at member_size < <("$DISKTOOL" list "$WORK/whole/DISK01/PROGRAM.AR1" |
    awk 'BEGIN { at = 8 } NR > 1 { at += 346; if ($1 == "SETUP.EXE") { print at, $3; exit }
        at += $3 }') || true
[ -n "${member_size:-}" ] || fail "no SETUP.EXE member in the demo set's PROGRAM.AR1"
# Diskette 1 also holds SETUP.EXE and the profile, each in whole 512-byte clusters.
setup_space=$((($(stat -c %s "$SETUP_EXE") + 511) / 512 * 512))
capacity=$((setup_space + 1024 + member_at + member_size / 3))
build_set set "$capacity"
listing=$("$DISKTOOL" list "$WORK/set/DISK01/PROGRAM.AR1") || fail "disktool list"
grep -q '^SETUP\.EXE .*(continues' <<<"$listing" ||
    fail "diskette 2 of the demo set does not begin inside SETUP.EXE's member: $listing"

stage "Wine and Xvfb"
if [ "${SCREENSHOTS_PREFIX_READY:-0}" != 1 ]; then
    source scripts/wine-env.sh
    wine_prepare_prefix
    wine_clone_prefix "$WORK/prefix"
    wine_start_display
    trap wine_stop EXIT
    wineserver -p >/dev/null 2>&1 </dev/null
else
    wine_stop() { :; }
fi
DRIVE_C=$WINEPREFIX/drive_c
cp "$STAND_IN" "$DRIVE_C/windows/system32/_virodir.exe"
# The Program Manager's group folder opens with a program that shows no window (the test prefix's
# cmd.exe shows a console).
wine reg add 'HKCR\Folder\shell\open\command' /ve /d 'C:\windows\system32\rundll32.exe' /f \
    >/dev/null 2>&1 </dev/null
ln -sfn "$WORK/set/DISK01" "$WINEPREFIX/dosdevices/a:"

# The robot asks by writing $WORK/want-shot-NAME (a picture of the screen as NAME.png) or
# $WORK/want-disk-NN (diskette NN into drive A:) and waits for $WORK/done-...; this loop serves
# the requests until the file $WORK/stop appears.
serve() {
    while [ ! -e "$WORK/stop" ]; do
        for request in "$WORK"/want-*; do
            [ -e "$request" ] || continue
            local name=${request##*/want-}
            case $name in
                shot-*) import -window root -display "$DISPLAY" "$OUT/${name#shot-}.png" ;;
                disk-*) ln -sfn "$WORK/set/DISK${name#disk-}" "$WINEPREFIX/dosdevices/a:" ;;
            esac
            rm -f "$request"
            touch "$WORK/done-$name"
        done
        sleep 0.05
    done
}
serve &
SERVER_PID=$!
trap 'touch "$WORK/stop"; wait "$SERVER_PID" 2>/dev/null || true; wine_stop' EXIT

# robot_quote TEXT: TEXT for a double-quoted word of a robot script.
robot_quote() {
    local text=${1//\\/\\\\}
    printf '%s' "${text//\"/\\\"}"
}
# shot NAME: the robot lines that have the screen taken as NAME.png.
shot() { printf 'signal %s/want-shot-%s\nwaitfile %s/done-shot-%s 30000\n' "$WORK" "$1" "$WORK" "$1"; }
# robot NAME SETUP_PATH: runs the robot script read from standard input; false when it failed.
robot() {
    local name=$1 setup=$2
    cat >"$WORK/$name.robot"
    wine "$ROBOT" "$WORK/$name.robot" "$setup" >"$WORK/$name.log" 2>&1 </dev/null
}

# The install and the removal, tried up to three times: on a busy machine the unregistering page,
# which is on the screen only for a moment, may go by before the robot holds it.
for attempt in 1 2 3; do
stage "an interactive install from drive A: (attempt $attempt)"
# A request answered in an earlier attempt must not answer this one's.
rm -f "$WORK"/want-* "$WORK"/done-*
ln -sfn "$WORK/set/DISK01" "$WINEPREFIX/dosdevices/a:"
if robot install 'A:\setup.exe' <<ROBOT
timeout 60000
start
page "Welcome"
painted
$(shot welcome)
click 1
page "Select Directory" 1001 "C:\\TANDRIL"
painted
$(shot directory)
click 1
page "Select Program Manager Group" 1006 "Morvek Quillon"
painted
$(shot group)
click 1
page "Insert Diskette" 1026 "Please insert the diskette labelled 'Tandril Disk 2' in drive A:"
painted
$(shot diskette)
signal $WORK/want-disk-02
waitfile $WORK/done-disk-02
click 1
freeze "Morvek System Tandril Setup" 1009 "C:\\TANDRIL\\SETUP.EXE (*%)"
$(shot copy)
thaw
page "Morvek Tandril Setup" -1 "Morvek Tandril Installation is complete."
painted
$(shot complete)
click 1
exit 0
ROBOT
then :; else fail "the robot's install run: $(cat "$WORK/install.log")"; fi

stage "the removal with the registered command"
command=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MVK Tandril' \
    /v UninstallString 2>/dev/null </dev/null | tr -d '\r' | sed -n 's/^ *UninstallString *REG_SZ *//p')
[ -n "$command" ] || fail "no UninstallString was registered"
if robot remove 'C:\TANDRIL\SETUP.EXE' <<ROBOT
timeout 60000
launch "$(robot_quote "$command")"
page "Removing Morvek Tandril"
painted
$(shot remove-confirm)
click 1
freeze "Morvek Tandril Setup" 1031 "C:\\\\TANDRIL\\\\*"
$(shot removing)
thaw
# The page is gone in a moment: a miss is known long before a minute has passed.
timeout 15000
freeze "Morvek Tandril Setup" -1 "Unregistering components..."
$(shot unregistering)
thaw
page "Morvek Tandril Setup" -1 "*has been removed from your computer.*"
painted
$(shot removed)
click 1
exit 0
ROBOT
then
    break
fi
[ "$attempt" != 3 ] || fail "the robot's remove run: $(cat "$WORK/remove.log")"
echo "the removal did not go as planned, once more: $(tail -1 "$WORK/remove.log")"
# The removal the robot gave up on still shows its last page over the backdrop; it would cover
# the next attempt's pages.
wine taskkill /f /im setup.exe >/dev/null 2>&1 </dev/null || true
done

stage "an install from a damaged copy: the error dialog"
mkdir -p "$DRIVE_C/DAMAGED"
cp -a "$WORK"/set/DISK* "$DRIVE_C/DAMAGED/"
# A byte inside the first member's stored bytes, inverted: its CRC no longer matches.
damaged=$DRIVE_C/DAMAGED/DISK01/PROGRAM.AR1
byte=$(od -An -tu1 -j$((8 + 346 + 1000)) -N1 "$damaged" | tr -d ' ')
printf "\\$(printf '%03o' $((255 - byte)))" |
    dd of="$damaged" bs=1 seek=$((8 + 346 + 1000)) conv=notrunc status=none
robot damaged 'C:\DAMAGED\DISK01\setup.exe' <<ROBOT ||
timeout 60000
start
page "Welcome"
click 1
page "Select Directory"
click 1
page "Select Program Manager Group"
click 1
page "Warning" 141 "Cannot install files from 'PROGRAM.AR1':"
outside 152
painted
$(shot error-compact)
click 119
page "Warning" 119 "&More<<"
inside 152
painted
$(shot error-expanded)
click 2
page "Morvek Tandril Setup" -1 "*has NOT been properly installed*"
click 1
exit nonzero
ROBOT
    fail "the robot's damaged run: $(cat "$WORK/damaged.log")"

stage "checks"
# Each picture: the backdrop's red at the top left, a light page in the middle of the
# screen (not the backdrop or a black screen), and many colours rather than an empty picture.
pixel() { convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:; }
for name in welcome directory group copy diskette complete remove-confirm removing unregistering \
    removed error-compact error-expanded; do
    png=$OUT/$name.png
    [ -s "$png" ] || fail "no $name.png"
    [ "$(identify -format '%wx%h' "$png")" = 1024x768 ] || fail "$name.png is not a 1024x768 screen"
    colours=$(convert "$png" -format '%k' info:)
    [ "$colours" -ge 16 ] || fail "$name.png has only $colours colours"
    light=$(convert "$png" -crop 200x100+412+334 -colorspace Gray -format '%[fx:round(100*mean)]' info:)
    [ "$light" -ge 50 ] || fail "$name.png: the middle of the screen is dark (${light}% light)"
    IFS=, read -r r g b <<<"$(pixel "$png" 5 40)"
    [ "$r" -gt $((g + b + 100)) ] || fail "$name.png: no backdrop at the top left ($r,$g,$b)"
    printf '  %-20s %5d colours, middle %3d%% light\n' "$name.png" "$colours" "$light"
done
echo "screenshots in $OUT"
