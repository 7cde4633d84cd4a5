#!/usr/bin/env bash
# Option Q with option L, from a copy of the diskettes on the hard disk: the install completes
# with exit code 0 and no dialog on the screen, and the run log lists the options, the profile,
# the destinations, every source file and member with its decision, the registry values and the
# program item, and the outcome. A run log that cannot be created: a quiet run goes on without it
# and still ends with 0; a batch run reports it as a file error, whose OK lets the run go on.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
quiet_run quiet 'C:\SETUPSRC\DISK01\setup.exe' 0 60000 '/Q /L:C:\run.log' || e2e_fail "the quiet install did not complete"
check_standard_install "Morvek Quillon"
expect_run_log "$DRIVE_C/run.log" \
    '^.{20}Morvek Tandril Setup started, command line: /Q /L:C:\\run\.log$' \
    '^.{20}options: install, batch yes, quiet yes, ignore conditions no, notify thread 0$' \
    '^.{20}C:\\SETUPSRC\\DISK01\\setup\.ini read: 5 destinations, 3 groups, 1 targets, 5 source files, 2 diskettes$' \
    '^.{20}destination 0: C:\\TANDRIL\\$' \
    '^.{20}destination 1: C:\\TANDRIL\\DATA\\$' \
    '^.{20}group Extras: not selected$' \
    '^.{20}source PROGRAM\.AR1 \(diskette 1, group Program\)$' \
    '^.{20}installed C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}installed C:\\windows\\system32\\TOOL\.DLL$' \
    '^.{20}registry: SharedDLLs C:\\windows\\system32\\TOOL\.DLL raised by one$' \
    '^.{20}installed C:\\TANDRIL\\README\.TXT$' \
    '^.{20}source folder now C:\\SETUPSRC\\DISK02\\$' \
    '^.{20}installed C:\\TANDRIL\\DATA\\BIG\.DAT$' \
    '^.{20}installed C:\\TANDRIL\\DATA\\RAW\.BIN$' \
    '^.{20}skipped EXTRA\.TXT: its group Extras is not selected$' \
    '^.{20}not installed NOTES\.TXT: destination -1$' \
    '^.{20}program item "Tandril" in group "Morvek Quillon": C:\\TANDRIL\\TANDRIL\.EXE' \
    '^.{20}uninstall log C:\\windows\\mvktd\.log: destinations, groups, targets and program group "Morvek Quillon" written$' \
    '^.{20}registry: no App Paths entry: mvktd\.exe is not in C:\\TANDRIL\\$' \
    '^.{20}registry: HKLM\\SOFTWARE\\Morvek\\Velumin: Root = "C:\\TANDRIL"$' \
    '^.{20}outcome: completed, exit code 0 '

quiet_run unwritable-quiet 'C:\SETUPSRC\DISK01\setup.exe' 0 60000 '/Q /L:C:\NO-SUCH-FOLDER\run.log' ||
    e2e_fail "a run log that cannot be made stopped the quiet run"
unwritable=$(e2e_script unwritable <<'ROBOT'
timeout 60000
start /B /L:C:\NO-SUCH-FOLDER\run.log
page "Warning" 141 "Cannot write the run log 'C:\NO-SUCH-FOLDER\run.log':"
text 140 "Invalid path."
click 1
exit 0
ROBOT
)
e2e_robot "$unwritable" 'C:\SETUPSRC\DISK01\setup.exe' || e2e_fail "a run log that cannot be made stopped the run"
e2e_log "passed"
