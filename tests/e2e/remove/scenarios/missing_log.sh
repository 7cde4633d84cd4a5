#!/usr/bin/env bash
# Without an uninstall log, and with a log that has no destinations, the removal stops on page 114
# with "Incomplete or missing profile." and ends on page 116 with a non-zero exit code; nothing is
# deleted.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"

mkdir -p "$DRIVE_C/PROD"
cp "$SETUP_EXE" "$DRIVE_C/PROD/SETUP.EXE"
script=$(e2e_script missing_log <<'ROBOT'
start /U
page "Removing Morvek Tandril"
click 1
page "Warning" 141 "Setup cannot continue"
text 140 "Incomplete or missing profile."
click 1
page "Morvek Tandril Setup" -1 "*NOT been properly installed*"
click 1
exit nonzero
ROBOT
)
[ ! -e "$LOG_FILE" ] || e2e_fail "the prefix already has a log"
e2e_robot "$script" 'C:\PROD\SETUP.EXE' || e2e_fail "no log: the run did not stop on page 114"

# A log with file records but no destinations section: the file it lists stays.
remove_fixture no_destinations <<'FIXTURE'
destination 0 \PROD -1 C:\PROD\
file Program TOOL.EXE 0
nolog
FIXTURE
grep -qi '^\[destinations\]' "$LOG_FILE" && e2e_fail "fixture: the log has destinations"
e2e_robot "$script" 'C:\PROD\SETUP.EXE' || e2e_fail "no destinations: the run did not stop"
expect_present "$DRIVE_C/PROD/TOOL.EXE"
e2e_log "a missing log and a log without destinations both end on page 116"
