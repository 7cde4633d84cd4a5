#!/usr/bin/env bash
# Media and options that cannot be used end a quiet run within seconds with the code of what is
# wrong: a continuation part cut short (the middle one of three), whose member then asks for a
# fourth part that the folder of diskette 4 does not hold, is damaged media (7), not a missing
# diskette; a /D: folder of 280 characters ends the run (1) instead of installing from the
# setup's own folder.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
part=$(cd "$DRIVE_C/SETUPSRC/DISK02" && ls ./*.AR2 | head -1)
[ -n "$part" ] || e2e_fail "the set should have an archive part on diskette 2"
part=${part#./}
size=$(stat -c %s "$DRIVE_C/SETUPSRC/DISK02/$part")
truncate -s $((size / 2)) "$DRIVE_C/SETUPSRC/DISK02/$part"
quiet_run cut_part 'C:\SETUPSRC\DISK01\setup.exe' 7 10000 '/Q /L:C:\cut.log' ||
    e2e_fail "a part cut short did not end the quiet run as damaged media"
expect_run_log "$DRIVE_C/cut.log" \
    "^.{20}error: Cannot install files from '[A-Z]+\\.AR1': End of file\\." \
    '^.{20}outcome: damaged or unreadable media, exit code 7 '
tr -d '\r' <"$DRIVE_C/cut.log" | grep -q 'missing' && e2e_fail "a diskette was reported missing"

long='C:\'$(head -c 277 /dev/zero | tr '\0' D)
quiet_run long_option 'C:\SETUPSRC\DISK01\setup.exe' 1 10000 "/Q /D:$long /L:C:\\long.log" ||
    e2e_fail "a /D: folder too long for a path did not end the run"
expect_run_log "$DRIVE_C/long.log" '^.{20}error: the folder of option D cannot be used' \
    '^.{20}outcome: failed, exit code 1 '
tr -d '\r' <"$DRIVE_C/long.log" | grep -q '^.\{20\}installed ' && e2e_fail "the run installed files"
e2e_log "passed"
