#!/usr/bin/env bash
# A damaged archive (a stored byte of its first member changed): the question "Cannot install
# files from 'PROGRAM.AR1':" with the CRC text; Continue skips the rest of that archive and goes on
# with the next source file, the run completes with the code for files not installed (3). No
# temporary file and no record of the damaged member stay behind.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
mkdir -p "$DRIVE_C/SETUPSRC"
cp -a "$SET_DIR"/DISK* "$DRIVE_C/SETUPSRC/"
archive="$DRIVE_C/SETUPSRC/DISK01/PROGRAM.AR1"
# The first member's stored bytes start after the part header and its entry header.
damage_byte "$archive" $(( 8 + 346 + 1000 ))
script=$(e2e_script damaged <<'ROBOT'
timeout 60000
start /B
page "Warning" 141 "Cannot install files from 'PROGRAM.AR1':"
text 140 "Archive file damaged (CRC Mismatch)*"
text 1 "Continue Operation"
click 1
exit 3
ROBOT
)
e2e_robot "$script" 'C:\SETUPSRC\DISK01\setup.exe' || e2e_fail "the robot failed"
expect_absent "$INSTALL_DIR/TANDRIL.EXE" "$SYSTEM32_DIR/TOOL.DLL"
expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/README.TXT"
expect_installed "$PRODUCT/data/BIG.DAT" "$INSTALL_DIR/DATA/BIG.DAT"
expect_installed "$PRODUCT/data/RAW.BIN" "$INSTALL_DIR/DATA/RAW.BIN"
expect_no_temporary_files "$INSTALL_DIR" "$INSTALL_DIR/DATA" "$SYSTEM32_DIR"
expect_log Program TANDRIL.EXE ""
expect_log Program README.TXT "0|1|0"
e2e_log "passed"
