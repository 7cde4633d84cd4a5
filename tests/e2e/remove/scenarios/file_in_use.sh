#!/usr/bin/env bash
# A removal while another program holds a logged file open: that file is left to the system to
# delete at its next start (PendingFileRenameOperations names it with an empty target), and so are
# the destination folders it alone keeps; everything else is removed, page 1547 adds that a restart
# completes the removal, and the exit code is 4 (restart needed). Wine's restart then deletes what was left.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"
: "${HOLD_FILE:?HOLD_FILE must name hold_file.exe}"

SESSION_MANAGER='HKLM\System\CurrentControlSet\Control\Session Manager'
held='C:\PROD\DATA\DEEP\DEEP.DAT'

install_product
chmod a-w "$DRIVE_C/PROD/DATA/DEEP/DEEP.DAT"  # read-only, too
wine "$HOLD_FILE" "$held" 'C:\held.ready' 'C:\held.release' >/dev/null 2>&1 </dev/null &
holder=$!
e2e_wait_file "$DRIVE_C/held.ready" 15 || e2e_fail "the holder did not open $held"

command=$(uninstall_command)
e2e_robot "$(e2e_script in-use <<ROBOT
launch "$(robot_quote "$command")"
page "Removing Morvek Tandril"
click 1
page "Morvek Tandril Setup" -1 "*has been removed from your computer.*"
visible 1032
text 1032 "Restart your computer to complete the removal."
click 1
exit 4
ROBOT
)" 'C:\PROD\SETUP.EXE' || e2e_fail "the removal of a file in use did not go as expected"
touch "$DRIVE_C/held.release"
wait "$holder" || e2e_fail "the holder failed"
rm -f "$DRIVE_C/held.ready" "$DRIVE_C/held.release"

# Everything but the held file and the folders that hold only it is gone.
expect_present "$DRIVE_C/PROD/DATA/DEEP/DEEP.DAT"
for file in "${PRODUCT_FILES[@]}"; do
    [ "$file" = PROD/DATA/DEEP/DEEP.DAT ] || expect_absent "$DRIVE_C/$file"
done
expect_absent "$DRIVE_C/PROD/HELP"
for item in "${PRODUCT_ITEMS[@]}"; do expect_absent "$GROUP_DIR/$item"; done
! reg_key_exists "$APP_PATHS_KEY" || e2e_fail "the App Paths key stays"
! reg_key_exists "$UNINSTALL_KEY" || e2e_fail "the Uninstall key stays"

# The pending operations, as the system keeps them: a source, then an empty target for a delete.
restart_server
pending=$(awk '
    /^\[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\]/ { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && /^"PendingFileRenameOperations"=/ { sub(/^[^:]*:"/, ""); sub(/"$/, ""); print }
' "$WINEPREFIX/system.reg")
e2e_log "PendingFileRenameOperations: $pending"
expected='\\??\\C:\\PROD\\DATA\\DEEP\\DEEP.DAT\0\0\\??\\C:\\PROD\\DATA\\DEEP\0\0\\??\\C:\\PROD\\DATA\0\0'
[ "$pending" = "$expected" ] || [ "$pending" = "$expected\\0" ] ||
    e2e_fail "pending operations: '$pending', expected '$expected'"

# A restart carries them out; the setup program's folder stays with the running program's file.
timeout 60 wineboot -r >/dev/null 2>&1 </dev/null || e2e_fail "wineboot -r failed"
expect_absent "$DRIVE_C/PROD/DATA"
expect_present "$DRIVE_C/PROD/SETUP.EXE"
e2e_log "the file in use and its folders went at the restart; the rest at once"
