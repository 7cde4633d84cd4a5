#!/usr/bin/env bash
# Option B runs the pages without input: page 102 goes on by itself; the profile error still asks
# (it is one of the dialogs a batch run can show); page 116 then ends the run by itself with the
# code of damaged media (7).
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
script=$(e2e_script batch <<'ROBOT'
start /B
page "Warning" 140 "Incomplete or missing profile."
click 1
exit 7
ROBOT
)
e2e_robot "$script" 'A:\setup.exe'
