#!/usr/bin/env bash
# A person installs from diskettes in drive A: the pages 102, 104 and 106 take the input, the copy
# asks for each further diskette (by label when the profile has one, else by number), a wrong
# diskette only flashes the caption and beeps while the prompt stays, a plain file that is not
# installed still needs its diskette, and the run ends on page 115 with exit code 0.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
[ -d "$SET_DIR/DISK04" ] || e2e_fail "the set should need four diskettes"
map_drive A "$SET_DIR/DISK01"
W=$E2E_WORK
script=$(e2e_script interactive <<ROBOT
timeout 30000
start
page "Welcome"
click 1
page "Select Directory" 1001 "C:\\TANDRIL"
click 1
page "Select Program Manager Group" 1006 "Morvek Quillon"
type 1006 "Tandril Tools"
click 1
page "Insert Diskette" 1026 "Please insert the diskette labelled 'Tandril Disk 2' in drive A:"
signal $W/want-03-wrong
waitfile $W/mapped-03-wrong
click 1
stays 800
signal $W/want-02
waitfile $W/mapped-02
click 1
gone
page "Insert Diskette" 1026 "Please insert diskette 3 in drive A:"
signal $W/want-03
waitfile $W/mapped-03
click 1
gone
page "Insert Diskette" 1026 "Please insert diskette 4 in drive A:"
page "Morvek System Tandril Setup" 1008 "NOTES.TXT"
text 1009 "C:\\TANDRIL\\DATA\\RAW.BIN (100%)"
page "Insert Diskette" 1026 "Please insert diskette 4 in drive A:"
signal $W/want-04
waitfile $W/mapped-04
click 1
gone
page "Morvek Tandril Setup" -1 "Morvek Tandril Installation is complete."
click 1
exit 0
ROBOT
)
e2e_robot_start "$script" 'A:\setup.exe'
swap_diskettes A
e2e_robot_wait || e2e_fail "the robot failed"
check_standard_install "Tandril Tools"
e2e_log "passed"
