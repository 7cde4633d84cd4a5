# Sourced by the install scenarios after e2e_lib.sh. Besides e2e_lib's variables CTest passes
#   DISKTOOL  disktool.exe, the diskette-set builder
# Helpers: the product's files with fixed time stamps, the diskette set built from a manifest, the
# installed product's paths, registry and log checks.

: "${DISKTOOL:?DISKTOOL must name disktool.exe}"

DRIVE_C="$WINEPREFIX/drive_c"
WINDOWS_DIR="$DRIVE_C/windows"
SYSTEM32_DIR="$WINDOWS_DIR/system32"
LOG_FILE="$WINDOWS_DIR/mvktd.log"
INSTALL_DIR="$DRIVE_C/TANDRIL"
PRODUCT="$E2E_WORK/product"
SET_DIR="$E2E_WORK/set"
CURRENT_VERSION='HKLM\Software\Microsoft\Windows\CurrentVersion'
SHARED_DLLS_KEY="$CURRENT_VERSION\\SharedDLLs"

programs_dir() { echo "$DRIVE_C"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs; }

# product_file PATH SIZE KIND [STAMP]: a file of the product (KIND text or noise) with a fixed
# modification time.
product_file() {
    local path="$PRODUCT/$1" size=$2 kind=$3 stamp=${4:-2001-02-03 04:05:06}
    mkdir -p "$(dirname "$path")"
    if [ "$kind" = text ]; then
        (yes "Tandril sample line $(basename "$path") with some words to compress" || true) |
            head -c "$size" >"$path"
    else
        head -c "$size" /dev/urandom >"$path"
    fi
    touch -d "$stamp UTC" "$path"
}

# build_set CAPACITY: builds $SET_DIR from a manifest read from standard input (its source paths are
# relative to $PRODUCT) with disktool, then puts setup.exe on the first diskette (outside the capacity: tests need no real
# diskette sizes).
build_set() {
    mkdir -p "$PRODUCT"
    cat >"$PRODUCT/set.manifest"
    (cd "$PRODUCT" && wine "$DISKTOOL" build set.manifest ../set --capacity "$1" --cluster 1 \
        </dev/null >"$E2E_WORK/disktool.log" 2>&1) || e2e_fail "disktool: $(cat "$E2E_WORK/disktool.log")"
    cp "$SETUP_EXE" "$SET_DIR/DISK01/setup.exe"
}

# damage_byte FILE OFFSET: inverts one byte (a fixed value could be the one already there).
damage_byte() {
    local byte
    byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $((255 - byte)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# map_drive LETTER FOLDER: the drive letter stands for the folder from now on.
map_drive() { ln -sfn "$2" "$WINEPREFIX/dosdevices/${1,,}:"; }

reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit }'
}
reg_key_exists() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }

# log_value SECTION KEY: a value of the uninstall log ("" when missing).
# The whole log is read (awk does not stop at the key): a reader that ended early would leave tr
# writing into a closed pipe, which pipefail reports as a failure once the log is large.
log_value() {
    tr -d '\r' <"$LOG_FILE" | awk -v section="[$1]" -v key="$2" '
        /^\[/ { inside = (tolower($0) == tolower(section)); next }
        inside && !found { i = index($0, "="); if (i && tolower(substr($0, 1, i - 1)) == tolower(key)) { print substr($0, i + 1); found = 1 } }'
}
expect_log() {
    local got
    got=$(log_value "$1" "$2")
    [ "$got" = "$3" ] || e2e_fail "log [$1] $2: expected '$3', got '$got'"
}

# expect_installed SOURCE INSTALLED: same bytes and modification time.
expect_installed() {
    [ -f "$2" ] || e2e_fail "not installed: ${2#"$DRIVE_C"/}"
    cmp -s "$1" "$2" || e2e_fail "wrong bytes: ${2#"$DRIVE_C"/}"
    [ "$(stat -c %Y "$1")" = "$(stat -c %Y "$2")" ] || e2e_fail "wrong time stamp: ${2#"$DRIVE_C"/}"
}
expect_absent() {
    for path in "$@"; do [ ! -e "$path" ] || e2e_fail "should not be there: ${path#"$DRIVE_C"/}"; done
}
# expect_read_only PATH: the read-only attribute shows as a file without write permission.
expect_read_only() {
    case "$(stat -c %A "$1")" in *w*) e2e_fail "not read-only: ${1#"$DRIVE_C"/}" ;; esac
}
# expect_no_temporary_files FOLDER: no file with an eight-digit hexadecimal base name.
expect_no_temporary_files() {
    local found
    found=$(find "$@" -maxdepth 1 -type f 2>/dev/null | grep -E '/[0-9A-Fa-f]{8}(\.[^/]*)?$' || true)
    [ -z "$found" ] || e2e_fail "temporary files left: $found"
}

# swap_diskettes DRIVE: serves the robot's diskette requests in the background until the robot
# ends. The robot writes $E2E_WORK/want-NN (signal) to ask for the folder DISKNN of $SET_DIR in the
# drive and waits for $E2E_WORK/mapped-NN; a request may carry a tag (want-NN-TAG, mapped-NN-TAG)
# when the same diskette is asked for twice.
swap_diskettes() {
    local drive=$1
    (
        while kill -0 "$E2E_ROBOT_PID" 2>/dev/null; do
            for request in "$E2E_WORK"/want-*; do
                [ -e "$request" ] || continue
                local name=${request##*/want-}
                map_drive "$drive" "$SET_DIR/DISK${name%%-*}"
                rm -f "$request"
                touch "$E2E_WORK/mapped-$name"
            done
            sleep 0.05
        done
    ) &
}

# robot_to_copy_page: the robot lines of a plain start whose pages 102, 104 and 106 are taken as
# they stand, up to the copy page (the current dialog afterwards).
robot_to_copy_page() {
    cat <<'ROBOT'
timeout 30000
start
page "Welcome"
click 1
page "Select Directory"
click 1
page "Select Program Manager Group"
click 1
page "Morvek System Tandril Setup"
ROBOT
}

# expect_run_log FILE PATTERN...: the run log of option L (FILE, a host path) has a line matching
# each extended regular expression; every line carries its time stamp.
expect_run_log() {
    local file=$1 pattern
    shift
    [ -f "$file" ] || e2e_fail "no run log ${file#"$DRIVE_C"/}"
    tr -d '\r' <"$file" | grep -qvE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ' &&
        e2e_fail "a run log line without its time stamp: $(tr -d '\r' <"$file" | grep -vE '^[0-9]{4}-' | head -1)"
    for pattern in "$@"; do
        tr -d '\r' <"$file" | grep -qE -- "$pattern" || e2e_fail "run log: no line matching '$pattern'"
    done
}

# copy_set_to_folders: copies the set's diskette folders side by side to C:\SETUPSRC, where the
# setup finds each next diskette in its numbered sibling folder.
copy_set_to_folders() {
    mkdir -p "$DRIVE_C/SETUPSRC"
    cp -a "$SET_DIR"/DISK* "$DRIVE_C/SETUPSRC/"
}

# quiet_run NAME PROGRAM CODE MILLISECONDS OPTIONS: runs PROGRAM (a Windows path) with OPTIONS
# (which hold /Q); the robot fails as soon as a dialog of the setup shows, and unless the run ends
# with exit code CODE within MILLISECONDS.
quiet_run() {
    local script
    script=$(printf '%s\n' "timeout $4" "start $5" "unattended $3" | e2e_script "$1")
    e2e_robot "$script" "$2"
}

# journal_ms NAME PROGRAM OPTIONS: runs PROGRAM with OPTIONS (a quiet run) to its end and prints
# how long its journal was there, from its first line to the run's exit, in milliseconds.
journal_ms() {
    local script journal="$WINDOWS_DIR/mvktd.jnl"
    script=$(printf '%s\n' "timeout 60000" "start $3" "waitfile $journal 30000" \
        "signal $E2E_WORK/$1.journal" "exit 0" "signal $E2E_WORK/$1.ended" | e2e_script "$1")
    e2e_robot "$script" "$2" >/dev/null || return 1
    echo $(( $(date +%s%3N -r "$E2E_WORK/$1.ended") - $(date +%s%3N -r "$E2E_WORK/$1.journal") ))
}

# install_batch_from_folders: copies the set's diskette folders side by side to C:\SETUPSRC and
# runs setup.exe /B from the first: no page waits and no diskette is asked for.
install_batch_from_folders() {
    copy_set_to_folders
    local script
    script=$(e2e_script batch <<'ROBOT'
timeout 60000
start /B
absent "Insert Diskette" 1026 "*" 3000
exit 0
ROBOT
)
    e2e_robot "$script" 'C:\SETUPSRC\DISK01\setup.exe'
}

# drive_c_files FILE: every file and folder of drive C, a sorted line each, without the compiled
# INF caches (windows/inf/*.pnf) that Wine itself writes the first time a program runs in a
# fresh prefix.
drive_c_files() {
    (cd "$DRIVE_C" && find . -mindepth 1 -printf '%y %P\n' | grep -v -E '^f windows/inf/[^/]+\.pnf$' |
        LC_ALL=C sort) >"$1"
}

# machine_state: what an install may change, one line per item, for comparing the machine before a
# run with after it: the install folder's tree with each file's checksum, the uninstall log and the
# journal, the shared library in both system folders, any file with a random name in them, the
# registry values the setup writes, and the Program Manager groups with their items (and each
# item's checksum).
machine_state() {
    local path
    if [ -d "$INSTALL_DIR" ]; then
        (cd "$DRIVE_C" && find TANDRIL -print0 | sort -z | while IFS= read -r -d '' path; do
            if [ -f "$path" ]; then echo "file $path $(md5sum <"$path" | cut -c1-32)"; else echo "folder $path"; fi
        done)
    fi
    for path in "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl" "$WINDOWS_DIR/TOOL.DLL" "$SYSTEM32_DIR/TOOL.DLL"; do
        [ ! -f "$path" ] || echo "file ${path#"$DRIVE_C"/} $(md5sum <"$path" | cut -c1-32)"
    done
    find "$WINDOWS_DIR" "$SYSTEM32_DIR" -maxdepth 1 -type f | grep -E '/[0-9A-Fa-f]{8}(\.[^/]*)?$' |
        sed 's/^/random name /' || true
    echo "shared count $(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')"
    echo "install root $(reg_value 'HKLM\SOFTWARE\Morvek\Velumin' Root)"
    reg_key_exists "$CURRENT_VERSION\\Uninstall\\MVK Tandril" && echo "uninstall entry"
    (cd "$(programs_dir)" 2>/dev/null && find . | sort | while IFS= read -r path; do
        if [ -f "$path" ]; then echo "program item $path $(md5sum <"$path" | cut -c1-32)"; else echo "program item $path"; fi
    done) || true
}

# expect_machine_state BEFORE WHAT: the machine is as machine_state printed BEFORE.
expect_machine_state() {
    local now
    now=$(machine_state)
    [ "$now" = "$1" ] || e2e_fail "$2: the machine differs: $(diff <(printf '%s\n' "$1") <(printf '%s\n' "$now") | head -20)"
}
