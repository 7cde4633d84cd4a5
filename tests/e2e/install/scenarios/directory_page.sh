#!/usr/bin/env bash
# Page 104: a location that cannot be created shows "Cannot Create Directory" and keeps the page;
# Browse from a location that does not exist yet opens in its parent with the missing component
# as the new subdirectory, and OK writes the location back; Continue then creates every level,
# and the Cancel that follows undoes them.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
map_drive A "$SET_DIR/DISK01"
script=$({ cat <<'ROBOT'
timeout 30000
start /L:C:\run.log
page "Welcome"
click 1
page "Select Directory" 1001 "C:\\TANDRIL"
type 1001 "Q:\\NOWHERE\\TANDRIL"
click 1
page "Morvek Tandril Setup" -1 "Cannot Create Directory"
click 1
gone
page "Select Directory" 1001 "Q:\\NOWHERE\\TANDRIL"
type 1001 "C:\\MVKCD"
click 4
page "Open" 1002 "C:\\MVKCD\\"
text 1003 "MVKCD"
click 1
gone
page "Select Directory" 1001 "C:\\MVKCD"
type 1001 "C:\\LEVEL1\\LEVEL2\\LEVEL3"
click 1
page "Select Program Manager Group" 1006 "Morvek Quillon"
click 2
ROBOT
e2e_cancel_yes; } | e2e_script directory)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the directory page did not behave as expected"
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}rollback: removed folder C:\\LEVEL1\\LEVEL2\\LEVEL3\\$' \
    '^.{20}rollback: removed folder C:\\LEVEL1\\LEVEL2\\$' \
    '^.{20}rollback: removed folder C:\\LEVEL1\\$'
[ ! -e "$DRIVE_C/LEVEL1" ] || e2e_fail "the cancelled run left the folders it created"
[ ! -e "$DRIVE_C/MVKCD" ] || e2e_fail "browsing created a folder"
e2e_log "passed"
