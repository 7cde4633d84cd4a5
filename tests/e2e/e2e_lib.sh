# Sourced by the end-to-end scenarios (scenarios/*.sh). Each scenario runs in its own copy of the
# prepared Wine prefix and on its own Xvfb display, so scenarios can run side by side. CTest passes:
#   ROBOT       the robot (robot.exe)          STAND_IN  the stand-in uninstaller (_virodir.exe)
#   SETUP_EXE   the program under test
# The base prefix is $WINEPREFIX when it is prepared, else the one scripts/wine-env.sh makes.
# Set E2E_KEEP=1 to keep the scenario's folder (prefix, diskettes, logs, screenshots).
set -euo pipefail

E2E_NAME=$(basename "$0" .sh)
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/tandril-e2e-$E2E_NAME.XXXXXX")
E2E_XVFB_PID=""

: "${ROBOT:?ROBOT must name robot.exe}"
: "${SETUP_EXE:?SETUP_EXE must name setup.exe}"
: "${STAND_IN:?STAND_IN must name the stand-in uninstaller}"

e2e_log() { printf '%s: %s\n' "$E2E_NAME" "$*"; }
e2e_fail() {
    printf '%s: FAILED: %s\n' "$E2E_NAME" "$*" >&2
    exit 1
}

# A scenario may set E2E_BEFORE_CLEANUP to a command run first at the end (an unmount).
E2E_BEFORE_CLEANUP=""
e2e_cleanup() {
    local status=$?
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$E2E_BEFORE_CLEANUP" ]; then eval "$E2E_BEFORE_CLEANUP" || true; fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    if [ "${E2E_KEEP:-0}" = 1 ]; then
        e2e_log "kept $E2E_WORK"
    else
        rm -rf "$E2E_WORK"
    fi
    exit $status
}
trap e2e_cleanup EXIT

# ---- prefix and display -------------------------------------------------------------------------

if [ -z "${WINEPREFIX:-}" ] || [ ! -f "$WINEPREFIX/.tandril-ready" ]; then
    unset WINEPREFIX
fi
if [ -n "${WINEPREFIX:-}" ]; then
    E2E_BASE_PREFIX=$WINEPREFIX
    source "$E2E_ROOT/scripts/wine-env.sh"
    export WINEPREFIX=$E2E_BASE_PREFIX
else
    source "$E2E_ROOT/scripts/wine-env.sh"
fi
wine_clone_prefix "$E2E_WORK/prefix" || e2e_fail "cannot copy the Wine prefix"
SYSTEM_DIR="$WINEPREFIX/drive_c/windows/system32"
cp "$STAND_IN" "$SYSTEM_DIR/_virodir.exe"

exec 9>"$E2E_WORK/display"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
E2E_XVFB_PID=$!
exec 9>&-
for _ in $(seq 1 100); do
    [ -s "$E2E_WORK/display" ] && break
    sleep 0.05
done
[ -s "$E2E_WORK/display" ] || e2e_fail "Xvfb did not start"
export DISPLAY=":$(tr -d '\n' <"$E2E_WORK/display")"
# The server of the copied prefix, with no pipe of CTest's attached.
wineserver -p >/dev/null 2>&1 </dev/null

# ---- diskettes ------------------------------------------------------------------------------------

# e2e_disk DRIVE [PROFILE_TEXT]: a folder with setup.exe (and setup.ini holding the text, when
# given) mapped to the drive letter; prints the folder.
e2e_disk() {
    local drive=$1 folder="$E2E_WORK/disk-$1"
    mkdir -p "$folder"
    cp "$SETUP_EXE" "$folder/setup.exe"
    if [ $# -ge 2 ]; then printf '%s' "$2" | sed 's/$/\r/' >"$folder/setup.ini"; fi
    ln -sfn "$folder" "$WINEPREFIX/dosdevices/${drive,,}:"
    printf '%s\n' "$folder"
}

# ---- the robot ------------------------------------------------------------------------------------

# e2e_robot SCRIPT_FILE SETUP_PATH: runs the robot; its output goes to the log and is shown.
e2e_robot() {
    local log="$E2E_WORK/robot-$(date +%s%N).log" status=0
    wine "$ROBOT" "$1" "$2" >"$log" 2>&1 </dev/null || status=$?
    cat "$log"
    return $status
}

# e2e_robot_start SCRIPT_FILE SETUP_PATH: the same in the background (E2E_ROBOT_PID, E2E_ROBOT_LOG).
e2e_robot_start() {
    E2E_ROBOT_LOG="$E2E_WORK/robot-bg.log"
    wine "$ROBOT" "$1" "$2" >"$E2E_ROBOT_LOG" 2>&1 </dev/null &
    E2E_ROBOT_PID=$!
}

e2e_robot_wait() {
    local status=0
    wait "$E2E_ROBOT_PID" || status=$?
    cat "$E2E_ROBOT_LOG"
    return $status
}

# e2e_script NAME: reads a robot script from standard input into the work folder; prints its path.
e2e_script() {
    cat >"$E2E_WORK/$1.robot"
    printf '%s\n' "$E2E_WORK/$1.robot"
}

# robot_quote TEXT: TEXT for a double-quoted word of a robot script.
robot_quote() {
    local text=${1//\\/\\\\}
    printf '%s' "${text//\"/\\\"}"
}

# e2e_wait_file FILE [SECONDS]
e2e_wait_file() {
    local limit=$(( ${2:-15} * 20 ))
    for _ in $(seq 1 "$limit"); do
        [ -e "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# ---- screenshots ----------------------------------------------------------------------------------

e2e_screenshot() { import -window root -display "$DISPLAY" "$1"; }
# e2e_pixel IMAGE X Y: the pixel as "r,g,b".
e2e_pixel() {
    convert "$1" -format '%[fx:round(255*p{'"$2,$3"'}.r)],%[fx:round(255*p{'"$2,$3"'}.g)],%[fx:round(255*p{'"$2,$3"'}.b)]' info:
}

# e2e_cancel_yes [EXIT]: the robot lines that follow a click on Cancel: the exit question answered
# Yes, page 116 closed with OK, and the program's end with the code of a cancelled run, 5 (or EXIT).
e2e_cancel_yes() {
    cat <<ROBOT
page "Morvek Tandril Setup" -1 "*Do you really want to exit Setup?"
click 6
page "Morvek Tandril Setup" -1 "*has NOT been properly installed*"
click 1
exit ${1:-5}
ROBOT
}
