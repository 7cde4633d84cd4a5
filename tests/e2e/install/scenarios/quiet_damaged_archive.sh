#!/usr/bin/env bash
# Option Q with a damaged archive (a stored byte of its first member changed): "Cannot install
# files from 'PROGRAM.AR1':" is answered as Cancel would be, without a dialog; the run ends with
# the code of damaged media, 7, and the run log names the file and "CRC Mismatch". What was
# installed before it is in the uninstall log with the tables, and a quiet removal (/U /Q)
# afterwards removes it with code 0, its own run log listing what it deleted.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
product_file doc/README.TXT 5000 text
product_file bin/TANDRIL.EXE 30000 noise
product_file bin/MORE.EXE 3000 noise
build_set 1457664 <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
1 = DOC | 0
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
doc/README.TXT = Program | 1 | plain
bin/TANDRIL.EXE = Program | 0 | PROGRAM.AR1 | stored
bin/MORE.EXE = Program | 0 | PROGRAM.AR1 | stored
MANIFEST
archive="$SET_DIR/DISK01/PROGRAM.AR1"
# The first member's stored bytes start after the part header and its entry header.
damage_byte "$archive" $(( 8 + 346 + 1000 ))
map_drive A "$SET_DIR/DISK01"
quiet_run quiet 'A:\setup.exe' 7 20000 '/Q /L:C:\run.log' || e2e_fail "the quiet run did not end as damaged media"
expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/DOC/README.TXT"
expect_absent "$INSTALL_DIR/TANDRIL.EXE" "$INSTALL_DIR/MORE.EXE"
expect_no_temporary_files "$INSTALL_DIR" "$INSTALL_DIR/DOC"
expect_log Program README.TXT "1|1|0"
expect_log Program TANDRIL.EXE ""
expect_log destinations 1 'DOC|0|C:\TANDRIL\DOC\'
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}installed C:\\TANDRIL\\DOC\\README\.TXT$' \
    "^.{20}error: Cannot install files from 'PROGRAM\\.AR1': Archive file damaged \\(CRC Mismatch\\) .* -- answered Cancel Operation \\(quiet run\\)$" \
    '^.{20}outcome: damaged or unreadable media, exit code 7 '

quiet_run removal 'A:\setup.exe' 0 20000 '/U /Q /L:C:\remove.log' || e2e_fail "the quiet removal did not complete"
expect_absent "$INSTALL_DIR/DOC/README.TXT" "$INSTALL_DIR/DOC"
expect_run_log "$DRIVE_C/remove.log" \
    '^.{20}deleted C:\\TANDRIL\\DOC\\README\.TXT$' \
    '^.{20}removed folder C:\\TANDRIL\\DOC\\$' \
    '^.{20}outcome: completed, exit code 0 '
e2e_log "passed"
