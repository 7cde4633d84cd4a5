#!/usr/bin/env bash
# Option B from a copy of the diskettes on the hard disk (DISK01, DISK02, ... side by side): no
# page waits, no diskette is asked for, and the install is complete with the default group name.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
[ -d "$SET_DIR/DISK02" ] || e2e_fail "the set should span diskettes"
mkdir -p "$DRIVE_C/SETUPSRC"
cp -a "$SET_DIR"/DISK* "$DRIVE_C/SETUPSRC/"
script=$(e2e_script batch <<'ROBOT'
timeout 60000
start /B
absent "Insert Diskette" 1026 "*" 3000
exit 0
ROBOT
)
e2e_robot "$script" 'C:\SETUPSRC\DISK01\setup.exe'
check_standard_install "Morvek Quillon"
e2e_log "passed"
