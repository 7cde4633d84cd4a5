#!/usr/bin/env bash
# Option Q with a damaged archive (a stored byte of its first member changed): "Cannot install
# files from 'PROGRAM.AR1':" is answered as Cancel would be, without a dialog; the run ends with
# the code of damaged media, 7, and the run log names the file and "CRC Mismatch". What was
# installed before it is undone: the file, its folders and the uninstall log the run made are
# gone, the run log listing each undo, and no journal stays.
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
expect_absent "$INSTALL_DIR" "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl"
expect_no_temporary_files "$WINDOWS_DIR"
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}installed C:\\TANDRIL\\DOC\\README\.TXT$' \
    "^.{20}error: Cannot install files from 'PROGRAM\\.AR1': Archive file damaged \\(CRC Mismatch\\) .* -- answered Cancel Operation \\(quiet run\\)$" \
    '^.{20}rollback: deleted C:\\TANDRIL\\DOC\\README\.TXT$' \
    '^.{20}rollback: removed folder C:\\TANDRIL\\DOC\\$' \
    '^.{20}rollback: removed folder C:\\TANDRIL\\$' \
    '^.{20}rollback: uninstall log C:\\windows\\mvktd\.log deleted$' \
    '^.{20}outcome: damaged or unreadable media, exit code 7 '
e2e_log "passed"
