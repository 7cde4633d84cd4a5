#!/usr/bin/env bash
# Option V after a quiet install of the two-diskette set: one file deleted, one overwritten with
# other bytes of the same size, one truncated, one made writable (an attribute, not damage) and the
# shared System file changed (another program's right). A quiet verify exits with the differences
# code and its run log names exactly the three; the page of a plain verify lists them. Put back as
# installed, the verify finds every file intact and exits 0.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
quiet_run install 'C:\SETUPSRC\DISK01\setup.exe' 0 60000 '/Q' || e2e_fail "the quiet install did not complete"
check_standard_install "Morvek Quillon"
grep -q '^\[installed files\]' <(tr -d '\r' <"$LOG_FILE") || e2e_fail "the log has no installed files section"

quiet_run intact 'C:\SETUPSRC\DISK01\setup.exe' 0 30000 '/V /Q /L:C:\intact.log' ||
    e2e_fail "a verify of the fresh install did not exit 0"
expect_run_log "$DRIVE_C/intact.log" \
    '^.{20}verified C:\\TANDRIL\\TANDRIL\.EXE: intact$' \
    '^.{20}verified C:\\TANDRIL\\DATA\\BIG\.DAT: intact$' \
    '^.{20}verified C:\\windows\\system32\\TOOL\.DLL: shared with other programs \(not compared\)$' \
    '^.{20}verify: 0 of 5 files missing or changed$' \
    '^.{20}outcome: completed, exit code 0 '

saved="$E2E_WORK/saved"
mkdir -p "$saved"
cp -a "$INSTALL_DIR" "$saved/"
rm "$INSTALL_DIR/TANDRIL.EXE"
size=$(stat -c %s "$INSTALL_DIR/DATA/BIG.DAT")
head -c "$size" /dev/urandom >"$INSTALL_DIR/DATA/BIG.DAT.new"
chmod u+w "$INSTALL_DIR/DATA/BIG.DAT"
mv "$INSTALL_DIR/DATA/BIG.DAT.new" "$INSTALL_DIR/DATA/BIG.DAT"
truncate -s 100 "$INSTALL_DIR/DATA/RAW.BIN"
chmod u+w "$INSTALL_DIR/README.TXT"
echo "another program's copy" >"$SYSTEM32_DIR/TOOL.DLL"

quiet_run damaged 'C:\SETUPSRC\DISK01\setup.exe' 10 30000 '/V /Q /L:C:\damaged.log' ||
    e2e_fail "a verify of the damaged install did not exit 10"
expect_run_log "$DRIVE_C/damaged.log" \
    '^.{20}verified C:\\TANDRIL\\TANDRIL\.EXE: missing$' \
    '^.{20}verified C:\\TANDRIL\\DATA\\BIG\.DAT: changed \(content\)$' \
    '^.{20}verified C:\\TANDRIL\\DATA\\RAW\.BIN: changed \(size\)$' \
    '^.{20}verified C:\\TANDRIL\\README\.TXT: intact$' \
    '^.{20}verified C:\\windows\\system32\\TOOL\.DLL: shared with other programs \(not compared\)$' \
    '^.{20}verify: 3 of 5 files missing or changed$' \
    '^.{20}outcome: completed, installed files are missing or changed, exit code 10 '
[ "$(tr -d '\r' <"$DRIVE_C/damaged.log" | grep -cE ': (missing|changed)')" = 3 ] ||
    e2e_fail "the run log names other files than the three: $(grep -E ': (missing|changed)' "$DRIVE_C/damaged.log")"

page=$(e2e_script page <<'ROBOT'
timeout 30000
start /V
page "Morvek Tandril Setup" 1033 "These files are missing or changed:"
click 1
exit 10
ROBOT
)
e2e_robot "$page" 'C:\SETUPSRC\DISK01\setup.exe' || e2e_fail "the verify page did not list the differences"

rm -rf "$INSTALL_DIR"
cp -a "$saved/TANDRIL" "$DRIVE_C/"
quiet_run restored 'C:\SETUPSRC\DISK01\setup.exe' 0 30000 '/V /Q' ||
    e2e_fail "a verify of the restored files did not exit 0"
e2e_log "passed"
