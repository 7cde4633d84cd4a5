#!/usr/bin/env bash
# Option Q with one byte of a member name changed in the archive (B.TXT becomes B.TXTX): the
# member headers no longer give the digest of the archive's record, so the run ends as damaged
# media (7), not as a success with B.TXT missing; the run log names the archive. What the run
# installed before it stopped, the misnamed file with it, is undone.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
product_file A.TXT 3000 text
product_file B.TXT 3000 text
build_set 1457664 <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[files]
A.TXT = Program | 0 | PROGRAM.AR1 | stored
B.TXT = Program | 0 | PROGRAM.AR1 | stored
MANIFEST
archive="$SET_DIR/DISK01/PROGRAM.AR1"
python3 - "$archive" <<'PY' || e2e_fail "no member B.TXT to rename"
import sys
data = open(sys.argv[1], "rb").read()
assert data.count(b"B.TXT\0") == 1
open(sys.argv[1], "wb").write(data.replace(b"B.TXT\0", b"B.TXTX"))
PY
map_drive A "$SET_DIR/DISK01"
quiet_run quiet 'A:\setup.exe' 7 20000 '/Q /L:C:\run.log' ||
    e2e_fail "the quiet run with a renamed member did not end as damaged media"
expect_run_log "$DRIVE_C/run.log" \
    "^.{20}error: Cannot install files from 'PROGRAM\\.AR1': Archive file damaged \\(missing entry header\\).* -- answered Cancel Operation \\(quiet run\\)$" \
    '^.{20}outcome: damaged or unreadable media, exit code 7 '
expect_absent "$INSTALL_DIR" "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl"
e2e_log "passed"
