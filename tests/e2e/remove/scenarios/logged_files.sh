#!/usr/bin/env bash
# A removal started from the Uninstall entry's command: every logged file outside the System
# directory is gone, the shared files stay with their counts lowered (deleted at 0), the program
# items and the emptied nested destination folders are gone, App Paths and Uninstall keys are
# gone; the install root, the group folder and the log stay; page 1547 ends the run with exit code
# 0 and the outside uninstaller is started. Compared with the prefix before the install, nothing
# else is left.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"

# Another product already uses TANCOM.DLL.
set_shared_count "${SHARED_FILES[1]}" 1
snapshot before
install_product
for file in "${PRODUCT_FILES[@]}"; do expect_present "$DRIVE_C/$file"; done
for item in "${PRODUCT_ITEMS[@]}"; do expect_present "$GROUP_DIR/$item"; done
[ "$(shared_count "${SHARED_FILES[0]}")" = 1 ] || e2e_fail "fixture: TANSHR.DLL count"
[ "$(shared_count "${SHARED_FILES[1]}")" = 2 ] || e2e_fail "fixture: TANCOM.DLL count"
reg_key_exists "$APP_PATHS_KEY" || e2e_fail "fixture: no App Paths key"

remove_product

for file in "${PRODUCT_FILES[@]}"; do expect_absent "$DRIVE_C/$file"; done
for folder in "${PRODUCT_FOLDERS[@]}"; do expect_absent "$DRIVE_C/$folder"; done
for item in "${PRODUCT_ITEMS[@]}"; do expect_absent "$GROUP_DIR/$item"; done
expect_present "$DRIVE_C/windows/system32/TANSHR.DLL" "$DRIVE_C/windows/system32/TANCOM.DLL"
[ -z "$(shared_count "${SHARED_FILES[0]}")" ] || e2e_fail "the count of TANSHR.DLL was not deleted"
[ "$(shared_count "${SHARED_FILES[1]}")" = 1 ] || e2e_fail "the count of TANCOM.DLL is not 1"
! reg_key_exists "$APP_PATHS_KEY" || e2e_fail "the App Paths key stays"
! reg_key_exists "$UNINSTALL_KEY" || e2e_fail "the Uninstall key stays"
[ "$(reg_value "$ROOT_KEY" Root)" = 'C:\PROD' ] || e2e_fail "the install root is gone"
expect_present "$LOG_FILE" "$GROUP_DIR"

expect_uninstaller_started 'C:\windows\system32\_virodir.exe /U /PP:C:\PROD\SETUP.ini'

snapshot after
allowed="$E2E_WORK/allowed"
cat >"$allowed" <<'ALLOWED'
^\+files f [0-9]+ windows/mvktd\.log$
^\+files d [0-9]+ users/[^/]+/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Morvek Quillon$
^\+files f [0-9]+ windows/system32/(TANSHR|TANCOM)\.DLL$
^\+files f [0-9]+ windows/system32/_virodir\.txt$
^\+files d [0-9]+ PROD$
^\+files f [0-9]+ PROD/SETUP\.EXE$
^\+system \[Software\\\\Morvek\\\\Velumin\](\|"Root"="C:\\\\PROD")?$
^\+system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\SharedDLLs\]$
ALLOWED
snapshot_diff before after "$allowed"
e2e_log "removed; left: log, install root, group folder, shared files, setup program"
