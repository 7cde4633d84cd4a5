#!/usr/bin/env bash
# The first part of an archive that spans three diskettes, cut at 2,360 bytes (inside the second
# member's header): the install asks "Cannot install files from 'SET.AR1':" with the end-of-file
# text; Cancel ends the run on page 116 with the damaged-media exit code. Diskettes 2 and 3 are
# never asked for (drive A holds only diskette 1, so a prompt would keep the run from page 116),
# and the cut member is neither installed nor logged; the member installed before it is undone.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
product_file FIRST.TXT 1800 text
product_file BIG.BIN 40000 noise
product_file LAST.TXT 3000 text
build_set 16000 <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
FIRST.TXT = Program | 0 | SET.AR1 | stored
BIG.BIN = Program | 0 | SET.AR1 | stored
LAST.TXT = Program | 0 | SET.AR1 | stored
MANIFEST
[ -f "$SET_DIR/DISK03/SET.AR3" ] || e2e_fail "the archive should span three diskettes"
truncate -s 2360 "$SET_DIR/DISK01/SET.AR1"
map_drive A "$SET_DIR/DISK01"
script=$(e2e_script truncated <<ROBOT
$(robot_to_copy_page)
page "Warning" 141 "Cannot install files from 'SET.AR1':"
text 140 "End of file.*"
click 2
page "Morvek Tandril Setup" -1 "*has NOT been properly installed*"
click 1
exit 7
ROBOT
)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the robot failed"
expect_absent "$INSTALL_DIR" "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl"
e2e_log "passed"
