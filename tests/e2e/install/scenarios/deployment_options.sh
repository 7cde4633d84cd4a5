#!/usr/bin/env bash
# Options DIR and GROUP: values the run cannot take are refused before anything is written (a
# quiet run ends with exit code 1 and the reason in its run log, a batch run shows "Invalid path."
# first); a quiet install then goes into the folder and group they name, with a run log whose
# path holds a blank in double quotes, and a quiet removal takes it all away again. Option ?
# lists the options, and shows nothing in a quiet run.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
APPS_DIR="$DRIVE_C/APPS/TANDRIL"

expect_nothing_written() {
    expect_absent "$LOG_FILE" "$DRIVE_C/APPS" "$INSTALL_DIR" "$SYSTEM32_DIR/TOOL.DLL"
    ! reg_key_exists 'HKLM\SOFTWARE\Morvek\Velumin' || e2e_fail "$1: the install root was written"
}

quiet_run bad-folder "$SETUP" 1 30000 '/Q /DIR:APPS\TANDRIL /L:C:\refused.log' ||
    e2e_fail "a relative folder was not refused with exit code 1"
expect_run_log "$DRIVE_C/refused.log" \
    '^.{20}refused before anything is written: APPS\\TANDRIL: not a full path' \
    '^.{20}error: Cannot install into the folder .APPS\\TANDRIL.: Invalid path\. .* not shown \(quiet run\)$' \
    '^.{20}outcome: failed, exit code 1 '
quiet_run bad-group "$SETUP" 1 30000 '/Q /DIR:C:\APPS\TANDRIL /GROUP:Tools\Old /L:C:\refused.log' ||
    e2e_fail "a group with a backslash was not refused with exit code 1"
expect_run_log "$DRIVE_C/refused.log" '^.{20}refused before anything is written: Tools\\Old: a character'
expect_nothing_written "the refused quiet runs"

refused=$(e2e_script refused <<'ROBOT'
timeout 30000
start /B /DIR:C:\APPS:TANDRIL
page "Warning" 141 "Cannot install into the folder 'C:\APPS:TANDRIL':"
text 140 "Invalid path."
click 1
exit 1
ROBOT
)
e2e_robot "$refused" "$SETUP" || e2e_fail "a batch run did not refuse a colon past the drive"
expect_nothing_written "the refused batch run"

usage=$(e2e_script usage <<'ROBOT'
timeout 30000
start /?
page "Morvek Tandril Setup" -1 "setup.exe [/DIR:FOLDER] [/GROUP:NAME]*9*another setup was running*11*a repair left files missing or changed"
click 1
exit 0
ROBOT
)
e2e_robot "$usage" "$SETUP" || e2e_fail "option ? did not list the options"
quiet_run usage-quiet "$SETUP" 0 30000 '/? /Q' || e2e_fail "option ? showed something in a quiet run"
expect_nothing_written "option ?"

mkdir -p "$DRIVE_C/My Logs"
quiet_run chosen "$SETUP" 0 60000 '/Q /DIR:C:\APPS\TANDRIL /GROUP:Tools /L:"C:\My Logs\setup.log"' ||
    e2e_fail "the quiet install into the chosen folder did not complete"
expect_installed "$PRODUCT/bin/TANDRIL.EXE" "$APPS_DIR/TANDRIL.EXE"
expect_installed "$PRODUCT/doc/README.TXT" "$APPS_DIR/README.TXT"
expect_installed "$PRODUCT/data/BIG.DAT" "$APPS_DIR/DATA/BIG.DAT"
expect_absent "$INSTALL_DIR"
expect_log destinations 0 '\TANDRIL|-1|C:\APPS\TANDRIL\'
expect_log destinations 1 'DATA|0|C:\APPS\TANDRIL\DATA\'
expect_log targets tandril.exe '0|-1|0|Tandril|||C:\APPS\TANDRIL\TANDRIL.EXE'
expect_log "program group" name '"Tools"'
[ -f "$(programs_dir)/Tools/Tandril.lnk" ] || e2e_fail "no program item in group Tools"
[ ! -e "$(programs_dir)/Morvek Quillon" ] || e2e_fail "the default group was made as well"
[ "$(reg_value 'HKLM\SOFTWARE\Morvek\Velumin' Root)" = 'C:\APPS\TANDRIL' ] || e2e_fail "install root"
expect_run_log "$DRIVE_C/My Logs/setup.log" \
    '^.{20}install folder chosen: C:\\APPS\\TANDRIL\\$' \
    '^.{20}program group chosen: "Tools"$' \
    '^.{20}destination 0: C:\\APPS\\TANDRIL\\$' \
    '^.{20}outcome: completed, exit code 0 '

quiet_run removal "$SETUP" 0 60000 '/U /Q' || e2e_fail "the quiet removal did not complete"
expect_absent "$APPS_DIR/TANDRIL.EXE" "$APPS_DIR/README.TXT" "$APPS_DIR/DATA"
[ ! -e "$(programs_dir)/Tools/Tandril.lnk" ] || e2e_fail "the removal left the program item"
e2e_log "passed"
