#!/usr/bin/env bash
# A plain start shows page 102 with the licence text; "&Disagree" answered No keeps the page,
# answered Yes leads to page 116, whose OK ends the run with the "cancelled" exit code 5.
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
script=$(e2e_script disagree <<'ROBOT'
start
page "Welcome"
text 1016 "LICENSE AGREEMENT*MORVEK SUPPLIES THIS PROGRAM*UNABLE TO USE IT.*"
text -1 "Morvek Tandril Setup"
click 2
page "Morvek Tandril Setup" -1 "Morvek Tandril installation not complete. Do you really want to exit Setup?"
click 7
gone
page "Welcome"
stays 500
absent "Morvek Tandril Setup" -1 "*NOT been properly installed*" 300
click 2
page "Morvek Tandril Setup" -1 "*Do you really want to exit Setup?"
click 6
page "Morvek Tandril Setup" -1 "Morvek Tandril has NOT been properly installed. You should run this setup procedure again in its entirety."
click 1
exit 5
ROBOT
)
e2e_robot "$script" 'A:\setup.exe'
