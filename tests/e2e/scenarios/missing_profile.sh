#!/usr/bin/env bash
# Agreeing without a profile beside setup.exe: page 114 fails, the error dialog opens compact with
# "Setup cannot continue" and "Incomplete or missing profile."; More>> shows the long text and the
# error information; OK leads to page 116, and the exit code is 7 (damaged or unreadable media).
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
script=$(e2e_script missing_profile <<'ROBOT'
start
page "Welcome"
click 1
page "Warning" 141 "Setup cannot continue"
text 140 "Incomplete or missing profile."
text 119 "&More>>"
hidden 2
outside 152
disabled 152
disabled 144
enabled 1
click 119
sleep 200
text 119 "&More<<"
inside 152
inside 144
enabled 152
text 152 "The profile that holds application install information is missing or damaged.*insufficient disk space"
text 144 "9.0 (CInstallProfileException)"
click 119
sleep 200
text 119 "&More>>"
outside 152
disabled 152
click 1
gone
page "Morvek Tandril Setup" -1 "*NOT been properly installed*"
click 1
exit 7
ROBOT
)
e2e_robot "$script" 'A:\setup.exe'
