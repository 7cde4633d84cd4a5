#!/usr/bin/env bash
# One setup at a time: while an install waits on its welcome page, a second install (quiet or
# not) and a quiet removal are refused at once with exit code 9, the refusal naming the running
# one; the first then completes with a whole uninstall log. A setup that was killed does not keep
# the next one from running.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'

first=$(e2e_script first <<ROBOT
timeout 60000
start
page "Welcome"
signal $E2E_WORK/first-up
waitfile $E2E_WORK/others-done 90000
click 1
page "Select Directory"
click 1
page "Select Program Manager Group"
click 1
page "Morvek Tandril Setup" -1 "Morvek Tandril Installation is complete."
click 1
exit 0
ROBOT
)
e2e_robot_start "$first" "$SETUP"
e2e_wait_file "$E2E_WORK/first-up" 60 || { e2e_robot_wait || true; e2e_fail "the first setup did not start"; }

running='the install started from C:\\SETUPSRC\\DISK01\\setup\.exe \(process [0-9]+\)'
quiet_run second-quiet "$SETUP" 9 30000 '/Q /L:C:\second.log' || e2e_fail "a second quiet install was not refused with 9"
expect_run_log "$DRIVE_C/second.log" "^.{20}refused: another setup is running: $running\$" \
    '^.{20}outcome: another setup was running, exit code 9 '
quiet_run removal-quiet "$SETUP" 9 30000 '/U /Q' || e2e_fail "a quiet removal was not refused with 9"
second=$(e2e_script second <<'ROBOT'
timeout 30000
start
page "Morvek Tandril Setup" -1 "Another Morvek Tandril Setup is running: the install started from C:\SETUPSRC\DISK01\setup.exe (process *).*"
click 1
exit 9
ROBOT
)
e2e_robot "$second" "$SETUP" || e2e_fail "a second interactive install was not refused with a message"
touch "$E2E_WORK/others-done"
e2e_robot_wait || e2e_fail "the first setup did not complete"
check_standard_install "Morvek Quillon"

killed=$(e2e_script killed <<'ROBOT'
timeout 30000
start
page "Welcome"
kill
exit any
ROBOT
)
e2e_robot "$killed" "$SETUP" || e2e_fail "the setup to be killed did not start"
quiet_run after-kill "$SETUP" 0 60000 '/Q /L:C:\after.log' || e2e_fail "a killed setup kept the next one from running"
expect_run_log "$DRIVE_C/after.log" '^.{20}outcome: completed, exit code 0 '
e2e_log "passed"
