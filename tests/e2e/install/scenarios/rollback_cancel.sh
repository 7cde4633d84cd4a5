#!/usr/bin/env bash
# An install that does not complete leaves the machine as it found it. The set spans three
# diskettes (copied side by side) and goes over an older TANDRIL.EXE and an older TOOL.DLL in the
# System directory whose shared count is 2. Cancel confirmed early, halfway and late in the copy
# ends with code 5; a quiet run with a damaged archive on the last diskette ends with code 7. Each
# time the install folder's files and their bytes, the shared library and its count, the
# registry values of the setup, the uninstall log and the Program Manager groups are what they
# were before, and no journal stays.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
product_file bin/TANDRIL.EXE 30000 noise
product_file bin/TOOL.DLL 3000 noise "1999-09-09 09:09:09"
for i in 1 2 3; do product_file "big/BIG$i.BIN" 25000000 noise; done
for i in $(seq -w 1 100); do product_file "many/MANY$i.TXT" 9000 text; done
product_file last/LAST.TXT 200000 text
{
    cat <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
TANDRIL.EXE = 0 | -1 | 0 | Tandril | |
[files]
bin/TANDRIL.EXE = Program | 0 | PROGRAM.AR1 | stored
bin/TOOL.DLL = Program | -3 | PROGRAM.AR1 | stored
big/BIG1.BIN = Program | 1 | PROGRAM.AR1 | stored
big/BIG2.BIN = Program | 1 | PROGRAM.AR1 | zlib
MANIFEST
    for i in $(seq -w 1 100); do echo "many/MANY$i.TXT = Program | 1 | PROGRAM.AR1 | zlib"; done
    echo "big/BIG3.BIN = Program | 1 | PROGRAM.AR1 | stored"
    echo "last/LAST.TXT = Program | 0 | LAST.AR1 | zlib"
} | build_set 30000000
[ -d "$SET_DIR/DISK03" ] || e2e_fail "the set should span three diskettes: $(ls "$SET_DIR")"
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
mkdir -p "$INSTALL_DIR"
echo "older program" >"$INSTALL_DIR/TANDRIL.EXE"
touch -d "1990-01-01 UTC" "$INSTALL_DIR/TANDRIL.EXE"
echo "older shared library" >"$SYSTEM32_DIR/TOOL.DLL"
touch -d "1990-01-01 UTC" "$SYSTEM32_DIR/TOOL.DLL"
wine reg add "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL.DLL' /t REG_DWORD /d 2 /f \
    >/dev/null 2>&1 </dev/null || e2e_fail "cannot set the shared count"
before=$(machine_state)

# The copy's length up to diskette 3: with it missing, from the copy page's appearance to the
# prompt for it, which the robot then refuses; the member cut there is asked about and answered
# Cancel (code 5, and the copy is undone).
mv "$DRIVE_C/SETUPSRC/DISK03" "$E2E_WORK/DISK03"
W=$E2E_WORK
script=$({ robot_to_copy_page; echo "signal $W/shown"; echo 'page "Insert Diskette"'
           echo "signal $W/asked"; echo "click 2"
           echo 'page "Warning" 141 "Cannot install files from *"'; echo "click 2"
           echo 'page "Morvek Tandril Setup" -1 "*has NOT been properly installed*"'; echo "click 1"
           echo "exit 5"; } | e2e_script timing)
e2e_robot "$script" "$SETUP" >/dev/null || e2e_fail "the timing run did not stop at diskette 3"
copy_ms=$(( $(date +%s%3N -r "$W/asked") - $(date +%s%3N -r "$W/shown") ))
mv "$E2E_WORK/DISK03" "$DRIVE_C/SETUPSRC/DISK03"
expect_machine_state "$before" "the diskette refused"
[ "$copy_ms" -gt 300 ] || e2e_fail "the copy took only $copy_ms ms: too short to aim at"
e2e_log "the copy up to diskette 3 takes $copy_ms ms"

for part in 1 5 9; do
    delay=$(( part * copy_ms / 10 ))
    script=$({ robot_to_copy_page; echo "sleep $delay"; echo "press 2"; e2e_cancel_yes; } |
        e2e_script "cancel-$part")
    e2e_robot "$script" "$SETUP" >"$E2E_WORK/cancel-$part.out" 2>&1 ||
        e2e_fail "Cancel after $delay ms: $(tail -3 "$E2E_WORK/cancel-$part.out")"
    expect_machine_state "$before" "Cancel after $delay ms"
done

# A stored byte of the last diskette's archive.
damage_byte "$DRIVE_C/SETUPSRC/DISK03/LAST.AR1" 400
quiet_run damaged "$SETUP" 7 60000 '/Q /L:C:\damaged.log' >/dev/null ||
    e2e_fail "the quiet run with a damaged archive did not end with code 7"
expect_machine_state "$before" "a damaged archive in a quiet run"
expect_run_log "$DRIVE_C/damaged.log" '^.{20}rollback: restored C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}rollback: restored C:\\windows\\system32\\TOOL\.DLL$' \
    '^.{20}rollback: shared use of C:\\windows\\system32\\TOOL\.DLL lowered by one$'
e2e_log "passed"
