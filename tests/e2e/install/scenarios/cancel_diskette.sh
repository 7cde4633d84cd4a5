#!/usr/bin/env bash
# Cancel confirmed with Yes while a stored member is read whose bytes go on on diskette 2: the read
# stops there, so no "Insert Diskette" is shown (drive A holds only diskette 1, so a prompt would
# keep the run from page 116), the run ends on page 116 with a non-zero exit code, and neither the
# member nor its temporary file is left.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
# The first part is large enough that the press lands while it is read, even on a loaded machine:
# its read takes a few hundred milliseconds, the robot's press a few tens.
product_file BIG.BIN 200000000 noise
build_set 180000000 <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
BIG.BIN = Program | 0 | BIG.AR1 | stored
MANIFEST
[ -f "$SET_DIR/DISK02/BIG.AR2" ] || e2e_fail "BIG.BIN should go on on diskette 2"
grep -q '^BIG.AR1=[0-9]*|1|1|-1|' "$SET_DIR/DISK01/SETUP.ini" || e2e_fail "BIG.AR1 should continue"
map_drive A "$SET_DIR/DISK01"
script=$(e2e_script cancel_diskette <<ROBOT
$(robot_to_copy_page)
press 2
$(e2e_cancel_yes)
ROBOT
)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the robot failed"
expect_absent "$INSTALL_DIR/BIG.BIN"
expect_no_temporary_files "$INSTALL_DIR"
[ ! -e "$LOG_FILE" ] || [ -z "$(log_value Program BIG.BIN)" ] || e2e_fail "the cancelled member is logged"
e2e_log "passed"
