#!/usr/bin/env bash
# The main job, end to end: installs the Debian packages (through sudo when not root), builds the
# native and the Windows configurations, makes a small Tandril diskette set with disktool (the
# product's executable mvktd.exe and the setup program go into the install directory, so that the
# entries the install registers point at real files), and runs setup.exe from it under Wine on a
# private Xvfb display in batch mode (/B: every page moves on by itself). It then shows what the
# install left: the exit code, the installed files, the uninstall log, the registry entries and the
# Program Manager item. Next it removes the product the way the system does, with the command of
# its Uninstall entry (and /B), and shows that the files, the item and the entries are gone and what
# stays by design: the log, the install root "Root" and the group folder. Last, since a batch run
# shows no page, it starts the setup once more with the e2e robot answering as a person would and
# takes a screenshot while the welcome page stands over the backdrop, then declines the licence
# (nothing is installed by that run).
# DEMO_SKIP_DEPS=1 skips the package step; DEMO_BUILD_PREFIX=build/x builds in build/x-native and
# build/x-windows instead of the presets' folders. Everything the demo makes is in build/demo.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
DEMO=$ROOT/build/demo

stage() { printf '\n== %s\n' "$*"; }

if [ "${DEMO_SKIP_DEPS:-0}" != 1 ]; then
    stage "Debian packages"
    scripts/install-deps.sh
fi

if [ -n "${DEMO_BUILD_PREFIX:-}" ]; then
    NATIVE_DIR=$ROOT/${DEMO_BUILD_PREFIX}-native
    WINDOWS_DIR=$ROOT/${DEMO_BUILD_PREFIX}-windows
    configure_native() { cmake -S . -B "$NATIVE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; }
    configure_windows() {
        cmake -S . -B "$WINDOWS_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake"
    }
else
    NATIVE_DIR=$ROOT/build/native
    WINDOWS_DIR=$ROOT/build/windows
    configure_native() { cmake --preset native; }
    configure_windows() { cmake --preset windows; }
fi

stage "native build (portable core, disktool)"
configure_native >/dev/null
cmake --build "$NATIVE_DIR" -j "$JOBS"
stage "Windows build (setup.exe)"
configure_windows >/dev/null
cmake --build "$WINDOWS_DIR" -j "$JOBS"
SETUP_EXE=$WINDOWS_DIR/src/app/pages/setup.exe
ROBOT=$WINDOWS_DIR/tests/e2e/robot.exe
DISKTOOL=$(find "$NATIVE_DIR/tools" -type f -name disktool -perm -u+x | head -n 1)
[ -x "$SETUP_EXE" ] || { echo "no setup.exe was built" >&2; exit 1; }
[ -x "$ROBOT" ] || { echo "no robot.exe was built" >&2; exit 1; }
[ -n "$DISKTOOL" ] || { echo "no native disktool was built" >&2; exit 1; }

stage "a diskette set of a small product"
rm -rf "$DEMO"
source scripts/demo-product.sh
demo_product "$DEMO/product" "$SETUP_EXE"
(cd "$DEMO/product" && "$DISKTOOL" build set.manifest ../set --capacity 200000 --cluster 1)
cp "$SETUP_EXE" "$DEMO/set/DISK01/setup.exe"
ls -l "$DEMO"/set/DISK*

stage "setup.exe /B under Wine and Xvfb"
source scripts/wine-env.sh
wine_prepare_prefix
wine_clone_prefix "$DEMO/prefix"
wine_start_display
trap wine_stop EXIT
wineserver -p >/dev/null 2>&1 </dev/null
DRIVE_C=$WINEPREFIX/drive_c
mkdir -p "$DRIVE_C/DEMOSRC"
cp -a "$DEMO"/set/DISK* "$DRIVE_C/DEMOSRC/"
wine 'C:\DEMOSRC\DISK01\setup.exe' /B >"$DEMO/wine.log" 2>&1 </dev/null && status=0 || status=$?

stage "result"
case $status in
    0) echo "setup.exe ended with exit code 0: the install completed" ;;
    1) echo "setup.exe ended with exit code 1: the install was abandoned or failed" ;;
    2) echo "setup.exe ended with exit code 2: it could not start (no main window)" ;;
    *) echo "setup.exe ended with exit code $status (README, \"Unattended installs\", lists the codes)" ;;
esac
echo
echo "installed files (C:\\TANDRIL):"
(cd "$DRIVE_C" && find TANDRIL -type f -exec ls -l {} + 2>/dev/null) || echo "  (none)"
for file in bin/mvktd.exe bin/SETUP.EXE doc/README.TXT; do
    name=$(basename "$file")
    if cmp -s "$DEMO/product/$file" "$DRIVE_C/TANDRIL/$name"; then echo "  $name: same bytes"; fi
done
if cmp -s "$DEMO/product/data/SAMPLES.DAT" "$DRIVE_C/TANDRIL/DATA/SAMPLES.DAT"; then
    echo "  DATA/SAMPLES.DAT: same bytes (expanded from zlib)"
fi
if [ -e "$DEMO/set/DISK02/PROGRAM.AR2" ]; then
    echo "  (mvktd.exe and SETUP.EXE come from PROGRAM.AR1, which goes on as PROGRAM.AR2 on disk 2)"
fi
echo
echo "uninstall log (C:\\windows\\mvktd.log):"
tr -d '\r' <"$DRIVE_C/windows/mvktd.log" 2>/dev/null | sed 's/^/  /' || echo "  (none)"
echo
echo "registry:"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\mvktd.exe' 2>/dev/null \
    </dev/null | tr -d '\r' | sed '/^$/d; s/^/  /' || echo "  (no App Paths entry)"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MVK Tandril' 2>/dev/null \
    </dev/null | tr -d '\r' | sed '/^$/d; s/^/  /' || echo "  (no Uninstall entry)"
echo
echo "Program Manager item:"
find "$DRIVE_C/users" -path '*Start Menu/Programs/*' -name '*.lnk' 2>/dev/null | sed "s|$DRIVE_C/||; s/^/  /"
[ "$status" = 0 ] || exit "$status"

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MVK Tandril'
APP_PATHS_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\mvktd.exe'
command=$(wine reg query "$UNINSTALL_KEY" /v UninstallString 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^ *UninstallString *REG_SZ *//p')
stage "removal with the registered UninstallString and /B: $command /B"
[ -n "$command" ] || { echo "no UninstallString was registered" >&2; exit 1; }
# The program path, in double quotes when it holds a blank, then its arguments.
if [[ $command == \"* ]]; then
    program=${command#\"}
    program=${program%%\"*}
    arguments=${command#\"$program\"}
else
    program=${command%% *}
    arguments=${command#"$program"}
fi
# shellcheck disable=SC2086  # the arguments are words
wine "$program" $arguments /B >>"$DEMO/wine.log" 2>&1 </dev/null && status=0 || status=$?
case $status in
    0) echo "setup.exe /U ended with exit code 0: the removal completed" ;;
    *) echo "setup.exe /U ended with exit code $status" ;;
esac
echo
echo "gone:"
for file in mvktd.exe README.TXT 'DATA\SAMPLES.DAT'; do
    [ -e "$DRIVE_C/TANDRIL/${file//\\//}" ] && echo "  (C:\\TANDRIL\\$file is still there)" ||
        echo "  C:\\TANDRIL\\$file"
done
[ -e "$DRIVE_C/TANDRIL/DATA" ] && echo "  (C:\\TANDRIL\\DATA is still there)" || echo "  C:\\TANDRIL\\DATA"
items=$(find "$DRIVE_C/users" -path '*Start Menu/Programs/*' -name '*.lnk' 2>/dev/null)
[ -z "$items" ] && echo "  the Program Manager item Tandril" || echo "  (items left: $items)"
for key in "$APP_PATHS_KEY" "$UNINSTALL_KEY"; do
    wine reg query "$key" >/dev/null 2>&1 </dev/null && echo "  ($key is still there)" ||
        echo "  $key"
done
echo
echo "what stays, by design:"
[ -e "$DRIVE_C/windows/mvktd.log" ] && echo "  the uninstall log C:\\windows\\mvktd.log"
wine reg query 'HKLM\SOFTWARE\Morvek\Velumin' /v Root 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^ *Root *REG_SZ *\(.*\)/  the install root: HKLM\\SOFTWARE\\Morvek\\Velumin "Root" = \1/p'
find "$DRIVE_C/users" -path '*Start Menu/Programs/*' -type d -name 'Morvek Quillon' 2>/dev/null |
    sed "s|$DRIVE_C/|  the group folder: |"
if [ -e "$DRIVE_C/TANDRIL" ]; then
    echo "  C:\\TANDRIL with the setup program that ran the removal:"
    (cd "$DRIVE_C" && find TANDRIL | sed 's/^/    /')
fi
removal_status=$status

stage "a look at the wizard: the welcome page over the backdrop"
# The robot waits until the page stands painted on the screen, signals, and after the picture
# declines the licence: Disagree, Yes, and OK on page 116 (exit code 5, nothing installed).
cat >"$DEMO/look.robot" <<ROBOT
timeout 60000
start
page "Welcome"
painted
signal $DEMO/want-screen
waitfile $DEMO/screen-taken 30000
click 2
page "Morvek Tandril Setup" -1 "*Do you really want to exit Setup?"
click 6
page "Morvek Tandril Setup" -1 "*has NOT been properly installed*"
click 1
exit 5
ROBOT
rm -f "$DEMO/want-screen" "$DEMO/screen-taken"
wine "$ROBOT" "$DEMO/look.robot" 'C:\DEMOSRC\DISK01\setup.exe' >"$DEMO/look.log" 2>&1 </dev/null &
ROBOT_PID=$!
for _ in $(seq 1 600); do
    [ -e "$DEMO/want-screen" ] && break
    kill -0 "$ROBOT_PID" 2>/dev/null || break
    sleep 0.05
done
if [ -e "$DEMO/want-screen" ]; then
    import -window root -display "$DISPLAY" "$DEMO/screen.png" 2>/dev/null || true
fi
touch "$DEMO/screen-taken"
if wait "$ROBOT_PID" && [ -s "$DEMO/screen.png" ]; then
    echo "screenshot: $DEMO/screen.png"
else
    echo "(no screenshot: see $DEMO/look.log)"
fi
exit "$removal_status"
