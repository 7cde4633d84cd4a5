#!/usr/bin/env bash
# A file the user added to a destination folder keeps that folder (and the folders above it); a
# logged file that is already missing is skipped without a message. A second removal over the same
# log lowers the shared count once more and changes nothing else.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"

set_shared_count "${SHARED_FILES[1]}" 2
install_product
printf 'my notes\r\n' >"$DRIVE_C/PROD/DATA/NOTES.TXT"

remove_product  # page 1547 follows directly: GONE.TXT, logged but missing, raised no message

expect_present "$DRIVE_C/PROD/DATA/NOTES.TXT"
expect_absent "$DRIVE_C/PROD/DATA/SAMPLE.DAT" "$DRIVE_C/PROD/DATA/DEEP" "$DRIVE_C/PROD/HELP"
[ "$(shared_count "${SHARED_FILES[1]}")" = 2 ] || e2e_fail "the count of TANCOM.DLL is not 2"

snapshot first
second=$(e2e_script second <<'ROBOT'
start /U
page "Removing Morvek Tandril"
click 1
page "Morvek Tandril Setup" -1 "*has been removed from your computer.*"
click 1
exit 0
ROBOT
)
e2e_robot "$second" 'C:\PROD\SETUP.EXE' || e2e_fail "the second removal did not go as expected"
snapshot second

[ "$(shared_count "${SHARED_FILES[1]}")" = 1 ] || e2e_fail "the count of TANCOM.DLL is not 1"
[ -z "$(shared_count "${SHARED_FILES[0]}")" ] || e2e_fail "TANSHR.DLL has a count again"
allowed="$E2E_WORK/allowed"
cat >"$allowed" <<'ALLOWED'
^-system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\SharedDLLs\]\|"C:\\\\windows\\\\system32\\\\TANCOM\.DLL"=dword:00000002$
^\+system \[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\SharedDLLs\]\|"C:\\\\windows\\\\system32\\\\TANCOM\.DLL"=dword:00000001$
ALLOWED
snapshot_diff first second "$allowed"
e2e_log "user file kept its folders; the second removal only lowered the shared count"
