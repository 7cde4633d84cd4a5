#!/usr/bin/env bash
# An install that does not complete leaves the machine as it found it. The set spans three
# diskettes (copied side by side) and goes over an older TANDRIL.EXE and an older TOOL.DLL in the
# System directory whose shared count is 2. Cancel confirmed early, halfway and late in the copy
# ends with code 5; a quiet run with a damaged archive late in the set ends with code 7. Each
# time the install folder's files and their bytes, the shared library and its count, the
# registry values of the setup, the uninstall log and the Program Manager groups are what they
# were before, and no journal stays.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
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

# The copy's length, from a quiet run of the same set with its last part missing: it copies all
# but the end, then stops with code 6 and is undone.
mv "$DRIVE_C/SETUPSRC/DISK03" "$E2E_WORK/DISK03"
start=$(date +%s%N)
quiet_run timing "$SETUP" 6 60000 '/Q' >/dev/null || e2e_fail "the timing run did not stop at diskette 3"
copy_ms=$(( ($(date +%s%N) - start) / 1000000 ))
mv "$E2E_WORK/DISK03" "$DRIVE_C/SETUPSRC/DISK03"
expect_machine_state "$before" "a quiet run that missed diskette 3"

for part in 1 4 7; do
    delay=$(( part * copy_ms / 10 ))
    script=$({ robot_to_copy_page; echo "sleep $delay"; echo "press 2 late"; e2e_cancel_yes; echo end
               echo "label late"; echo 'page "Morvek Tandril Setup" -1 "*Installation is complete*"'
               echo "exit 99"; } | e2e_script "cancel-$part")
    e2e_robot "$script" "$SETUP" >"$E2E_WORK/cancel-$part.out" 2>&1 ||
        e2e_fail "Cancel after $delay ms: $(tail -3 "$E2E_WORK/cancel-$part.out")"
    expect_machine_state "$before" "Cancel after $delay ms"
done

# The last part of the samples archive: its first stored bytes.
damaged=$(ls "$DRIVE_C"/SETUPSRC/DISK*/SAMPLES.AR* | tail -1)
damage_byte "$damaged" 400
quiet_run damaged "$SETUP" 7 60000 '/Q /L:C:\damaged.log' >/dev/null ||
    e2e_fail "the quiet run with a damaged archive did not end with code 7"
expect_machine_state "$before" "a damaged archive in a quiet run"
expect_run_log "$DRIVE_C/damaged.log" '^.{20}rollback: restored C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}rollback: shared use of C:\\windows\\system32\\TOOL\.DLL lowered by one$'
e2e_log "passed"
