#!/usr/bin/env bash
# Files already on the machine (quiet run from numbered folders): a newer TANDRIL.EXE stays (log
# 0|0|0), an older README.TXT is replaced (0|1|1), an older read-only RAW.BIN that cannot be
# deleted is replaced at the next system start (1|0|1, the new file waiting under its random
# name, which the log records too), a newer TOOL.DLL in the Windows directory is found before the
# System directory and kept (-3|0|0) while its SharedDLLs count still goes from 3 to 4. The run
# ends with the restart-needed code 4, and its run log says which file waits for the restart. A
# removal before the restart deletes the waiting file as well.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
mkdir -p "$INSTALL_DIR/DATA"
echo "newer program" >"$INSTALL_DIR/TANDRIL.EXE"
touch -d "2020-01-01 UTC" "$INSTALL_DIR/TANDRIL.EXE"
echo "older readme" >"$INSTALL_DIR/README.TXT"
touch -d "1990-01-01 UTC" "$INSTALL_DIR/README.TXT"
echo "older data in use" >"$INSTALL_DIR/DATA/RAW.BIN"
touch -d "1990-01-01 UTC" "$INSTALL_DIR/DATA/RAW.BIN"
chmod a-w "$INSTALL_DIR/DATA/RAW.BIN"
echo "newer shared library" >"$WINDOWS_DIR/TOOL.DLL"
touch -d "2020-01-01 UTC" "$WINDOWS_DIR/TOOL.DLL"
wine reg add "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL.DLL' /t REG_DWORD /d 3 /f \
    >/dev/null 2>&1 </dev/null || e2e_fail "cannot set the shared count"

script=$(e2e_script batch <<'ROBOT'
timeout 60000
start /Q /L:C:\run.log
unattended 4
ROBOT
)
e2e_robot "$script" 'C:\SETUPSRC\DISK01\setup.exe'

[ "$(cat "$INSTALL_DIR/TANDRIL.EXE")" = "newer program" ] || e2e_fail "the newer program was replaced"
expect_log Program TANDRIL.EXE "0|0|0"
expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/README.TXT"
expect_log Program README.TXT "0|1|1"
[ "$(cat "$INSTALL_DIR/DATA/RAW.BIN")" = "older data in use" ] || e2e_fail "RAW.BIN changed"
expect_log Samples RAW.BIN "1|0|1"
pending=$(find "$INSTALL_DIR/DATA" -maxdepth 1 -type f | grep -E '/[0-9A-Fa-f]{8}\.BIN$' || true)
[ -n "$pending" ] && cmp -s "$pending" "$PRODUCT/data/RAW.BIN" ||
    e2e_fail "the new RAW.BIN is not waiting beside the old one"
renames=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null </dev/null | tr -d '\r')
grep -qi "$(basename "$pending")" <<<"$renames" || e2e_fail "no replacement at restart: $renames"
expect_log Samples "$(basename "$pending")" "1|0|0"
[ "$(cat "$WINDOWS_DIR/TOOL.DLL")" = "newer shared library" ] || e2e_fail "TOOL.DLL was replaced"
expect_absent "$SYSTEM32_DIR/TOOL.DLL"
expect_log Program TOOL.DLL "-3|0|0"
[ "$(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')" = 0x4 ] ||
    e2e_fail "shared count: $(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')"
expect_no_temporary_files "$INSTALL_DIR" "$SYSTEM32_DIR" "$WINDOWS_DIR"
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}kept C:\\TANDRIL\\TANDRIL\.EXE: the existing file is newer$' \
    '^.{20}replaced C:\\TANDRIL\\README\.TXT: the existing file was older$' \
    "^.{20}scheduled for replacement at restart: C:\\\\TANDRIL\\\\DATA\\\\RAW\\.BIN \\(the new file waits as C:\\\\TANDRIL\\\\DATA\\\\$(basename "$pending")\\)$" \
    '^.{20}outcome: completed, a restart is needed, exit code 4 '

# A removal before the restart, with /U from the diskettes (the set installs no setup program, so
# there is no Uninstall entry): the waiting file is logged and goes with the rest.
removal=$(e2e_script removal <<'ROBOT'
timeout 60000
start /U /B
exit 0
ROBOT
)
e2e_robot "$removal" 'C:\SETUPSRC\DISK01\setup.exe' || e2e_fail "the removal did not complete"
expect_absent "$pending" "$INSTALL_DIR/DATA/RAW.BIN" "$INSTALL_DIR/DATA"
e2e_log "passed"
