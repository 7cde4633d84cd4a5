#!/usr/bin/env bash
# Option T: the thread it names is sent message 1338 when the setup ends; /T0 and /Tabc send
# nothing. The robot is the notified program (%TID% is its thread id).
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
run() {
    local option=$1 expected=$2
    local script
    script=$(e2e_script "notify-$expected" <<ROBOT
start $option
page "Welcome"
click 2
$(e2e_cancel_yes)
notified $expected
ROBOT
)
    e2e_robot "$script" 'A:\setup.exe'
}
run '/T%TID%' yes

run '/T0' no
run '/Tabc' no
