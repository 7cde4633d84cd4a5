#!/usr/bin/env bash
# Option U starts a removal run at page 1545 (Cancel Setup leaves at once for page 116; the exit
# code is 5, cancelled); at exit the System directory's _virodir.exe is started with " /U /PP:" and
# the profile beside setup.exe, whatever option D says.
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
script=$(e2e_script removal <<'ROBOT'
start /U /D:C:\
page "Removing Morvek Tandril" -1 "You have chosen to remove Morvek Tandril."
click 2
page "Morvek Tandril Setup" -1 "*NOT been properly installed*"
click 1
exit 5
ROBOT
)
e2e_robot "$script" 'A:\setup.exe'
record="$SYSTEM_DIR/_virodir.txt"
e2e_wait_file "$record" 10 || e2e_fail "the uninstaller was not started"
line=$(cat "$record")
expected='C:\windows\system32\_virodir.exe /U /PP:A:\setup.ini'
[ "${line,,}" = "${expected,,}" ] || e2e_fail "uninstaller command line: '$line', wanted '$expected'"
e2e_log "uninstaller started as: $line"
