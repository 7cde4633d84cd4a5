# Sourced by the removal scenarios after e2e_lib.sh. Besides e2e_lib's variables CTest passes
#   FIXTURE   removal_fixture.exe, which makes the state of an install (see its source)
# Helpers: the product's paths and registry keys, the fixture, the removal run, and the snapshot
# check that compares the prefix before the install with the prefix after the removal.

DRIVE_C="$WINEPREFIX/drive_c"
LOG_FILE="$DRIVE_C/windows/mvktd.log"
PROGRAMS_DIR=$(echo "$DRIVE_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs)
GROUP_DIR="$PROGRAMS_DIR/Morvek Quillon"
CURRENT_VERSION='HKLM\Software\Microsoft\Windows\CurrentVersion'
SHARED_DLLS_KEY="$CURRENT_VERSION\\SharedDLLs"
UNINSTALL_KEY="$CURRENT_VERSION\\Uninstall\\MVK Tandril"
APP_PATHS_KEY="$CURRENT_VERSION\\App Paths\\mvktd.exe"
ROOT_KEY='HKLM\SOFTWARE\Morvek\Velumin'

: "${FIXTURE:?FIXTURE must name removal_fixture.exe}"

# remove_fixture NAME: reads a fixture description from standard input and applies it.
remove_fixture() {
    local file="$E2E_WORK/$1.fixture"
    cat >"$file"
    wine "$FIXTURE" "$file" </dev/null || e2e_fail "the fixture $1 failed"
}

# reg_value KEY NAME: the data of a value ("" when the key or value is missing).
reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit }'
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }
# shared_count PATH: the SharedDLLs count of a file as a decimal number, "" when there is none.
shared_count() {
    local data
    data=$(reg_value "$SHARED_DLLS_KEY" "$1")
    [ -n "$data" ] && printf '%d\n' "$data"
}
# set_shared_count PATH N
set_shared_count() {
    wine reg add "$SHARED_DLLS_KEY" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1 </dev/null ||
        e2e_fail "cannot set the count of $1"
}

# uninstall_command: the command line the system runs to remove the product.
uninstall_command() { reg_value "$UNINSTALL_KEY" UninstallString; }

# expect_absent/expect_present HOST_PATH...
expect_absent() {
    for path in "$@"; do [ ! -e "$path" ] || e2e_fail "still there: ${path#"$DRIVE_C"/}"; done
}
expect_present() {
    for path in "$@"; do [ -e "$path" ] || e2e_fail "missing: ${path#"$DRIVE_C"/}"; done
}

# expect_uninstaller_started COMMAND: the stand-in uninstaller was started, with that command line.
expect_uninstaller_started() {
    local record="$SYSTEM_DIR/_virodir.txt"
    e2e_wait_file "$record" 10 || e2e_fail "the uninstaller was not started"
    [ "$(cat "$record")" = "$1" ] || e2e_fail "uninstaller command: '$(cat "$record")'"
}

# ---- snapshots ----------------------------------------------------------------------------------

# The registry files are written when the server ends; it is started again afterwards, detached
# from CTest's pipes.
restart_server() {
    wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
    wineserver -p >/dev/null 2>&1 </dev/null
}

# One line per registry key ("KEY") and per value ("KEY|VALUE LINE"), without the time stamps the
# server writes.
registry_lines() {
    awk '
        /^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print key; next }
        /^#/ || /^$/ || /^WINE REGISTRY/ || /^;;/ { next }
        { print key "|" $0 }
    ' "$1"
}

# snapshot NAME: the file tree of drive C and the three registry files, as sorted lines.
snapshot() {
    restart_server
    local dir="$E2E_WORK/snapshot-$1"
    mkdir -p "$dir"
    (cd "$DRIVE_C" && find . -mindepth 1 -printf '%y %s %P\n' | LC_ALL=C sort) >"$dir/files"
    for hive in system user userdef; do
        registry_lines "$WINEPREFIX/$hive.reg" | LC_ALL=C sort >"$dir/$hive"
    done
}

# Wine's own changes while programs run: the display driver's time stamp and the device keys it
# writes for the display adapter and monitor (they appear when a first program uses the display),
# the console settings that reg.exe's console stores for the user. The setup writes none of these.
wine_churn() {
    grep -v -E -e '^[-+][a-z]+ [^|]*\|"DriverDateData"=' -e '^[-+]user \[Console\]' \
        -e '^[-+]system \[System\\\\CurrentControlSet\\\\(Control\\\\Class|Control\\\\DeviceClasses|Control\\\\Video|Enum)\\\\' \
        -e '^[-+]system \[Hardware\\\\DEVICEMAP\\\\VIDEO'
}

# snapshot_diff BEFORE AFTER ALLOWED_PATTERN_FILE: every line that differs between the two
# snapshots ("+" only after, "-" only before) must match one of the allowed extended regular
# expressions; the others are shown and fail the scenario.
snapshot_diff() {
    local before="$E2E_WORK/snapshot-$1" after="$E2E_WORK/snapshot-$2" allowed=$3
    local unexpected="$E2E_WORK/unexpected-$1-$2"
    : >"$unexpected"
    for part in files system user userdef; do
        {
            LC_ALL=C comm -13 "$before/$part" "$after/$part" | sed "s/^/+$part /"
            LC_ALL=C comm -23 "$before/$part" "$after/$part" | sed "s/^/-$part /"
        } | wine_churn | grep -v -E -f "$allowed" >>"$unexpected" || true
    done
    if [ -s "$unexpected" ]; then
        cat "$unexpected" >&2
        e2e_fail "the removal left more behind than the log, the install root, the group folder, shared files and the setup program"
    fi
}

# ---- the product --------------------------------------------------------------------------------

# The state an install of the product leaves: nested destinations (listed outer first), two groups,
# two files of the System directory (shared), one of the Windows directory, one that the install
# kept (installed flag 0), one logged but missing, two program items, the registry entries, and
# setup.exe in the install directory (where the Uninstall entry points).
install_product() {
    # The setup program first: the Uninstall entry is written only when its program is there.
    mkdir -p "$DRIVE_C/PROD"
    cp "$SETUP_EXE" "$DRIVE_C/PROD/SETUP.EXE"
    remove_fixture product <<'FIXTURE'
destination 0 \PROD -1 C:\PROD\
destination 1 DATA 0 C:\PROD\DATA\
destination 2 DEEP 1 C:\PROD\DATA\DEEP\
destination 3 HELP 0 C:\PROD\HELP\
group Program
group Samples
file Program TOOL.EXE 0
file Program mvktd.exe 0
file Program OLDER.DLL 0 0
file Program TANSHR.DLL -3
file Program TANCOM.DLL -3
file Program TOOL.INI -2
logged Program GONE.TXT 0
file Samples SAMPLE.DAT 1
file Samples DEEP.DAT 2
file Samples HELP.TXT 3
target TOOL.EXE "Tandril Tool" C:\PROD\TOOL.EXE
target HELP.TXT "Tandril Help" C:\PROD\HELP\HELP.TXT
register C:\PROD\ SETUP.EXE
items "Morvek Quillon"
FIXTURE
}
PRODUCT_FILES=(PROD/TOOL.EXE PROD/mvktd.exe PROD/OLDER.DLL windows/TOOL.INI PROD/DATA/SAMPLE.DAT
               PROD/DATA/DEEP/DEEP.DAT PROD/HELP/HELP.TXT)
PRODUCT_FOLDERS=(PROD/DATA/DEEP PROD/DATA PROD/HELP)
SHARED_FILES=('C:\windows\system32\TANSHR.DLL' 'C:\windows\system32\TANCOM.DLL')
PRODUCT_ITEMS=("Tandril Tool.lnk" "Tandril Help.lnk")

# remove_product [SETUP]: runs the command of the Uninstall entry (which starts SETUP, by default
# the product fixture's C:\PROD\SETUP.EXE), continues on page 1545 and expects page 1547 without
# the restart line, and exit code 0.
remove_product() {
    local command setup=${1:-'C:\PROD\SETUP.EXE'}
    command=$(uninstall_command)
    [ -n "$command" ] || e2e_fail "no UninstallString"
    e2e_log "Uninstall entry: $command"
    e2e_robot "$(e2e_script removal <<ROBOT
launch "$(robot_quote "$command")"
page "Removing Morvek Tandril"
click 1
page "Morvek Tandril Setup" -1 "*has been removed from your computer.*"
hidden 1032
click 1
exit 0
ROBOT
)" "$setup" || e2e_fail "the removal run did not go as expected"
}
