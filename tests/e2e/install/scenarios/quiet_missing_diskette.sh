#!/usr/bin/env bash
# Option Q with diskette 2 in neither place the copy looks (drive A holds diskette 1, which has no
# numbered sibling): the run ends by itself within seconds with the code of a missing diskette, 6,
# and no dialog of the setup takes room on the screen at any time; the run log names the missing
# diskette. What diskette 1 installed is undone: its files, folders, shared count and the
# uninstall log the run made are gone; no temporary file stays.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
[ -d "$SET_DIR/DISK02" ] || e2e_fail "the set should span diskettes"
map_drive A "$SET_DIR/DISK01"
quiet_run quiet 'A:\setup.exe' 6 10000 '/Q /L:C:\run.log' || e2e_fail "the quiet run did not end by itself"
expect_absent "$INSTALL_DIR" "$SYSTEM32_DIR/TOOL.DLL" "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl"
[ -z "$(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')" ] ||
    e2e_fail "shared count of TOOL.DLL left: $(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')"
expect_no_temporary_files "$SYSTEM32_DIR" "$WINDOWS_DIR"
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}installed C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}rollback: deleted C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}diskette [0-9]+ "Tandril Disk [0-9]+" missing: [A-Z0-9.]+ is neither in A:\\ nor ' \
    '^.{20}outcome: diskette missing, exit code 6 '
e2e_log "passed"
