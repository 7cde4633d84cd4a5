#!/usr/bin/env bash
# An install that does not complete leaves the machine as it found it. The standard set, its
# stored sample large enough to fill diskettes of 60 MB (three of them, in drive A), goes over an
# older TANDRIL.EXE, an older TOOL.DLL in the System directory whose shared count is 2, and an
# older program item "Tandril" in the group. Cancel confirmed at the start of the copy, right
# after diskette 2 went in (while its part of the sample is read) and after the last diskette went
# in ends with code 5 (moments inside the copy: cancel_moments.sh); a run killed on its last page,
# after it replaced the item, is undone by the next start; a quiet run from the diskettes'
# folders with a damaged archive ends with code 7. Each time the install folder's files and their
# bytes, the shared library and its count, the registry values of the setup, the uninstall log and
# the Program Manager groups with their items' bytes are what they were before, and no journal
# stays.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
CAPACITY=60000000 RAW_SIZE=150000000
source "$(dirname "$0")/../standard_set.sh"
last=$(ls -d "$SET_DIR"/DISK0* | wc -l)
[ "$last" -ge 3 ] || e2e_fail "the set should need three diskettes: $(ls "$SET_DIR")"
[ -f "$SET_DIR/DISK02/SAMPLES.AR2" ] || e2e_fail "diskette 2 should hold the sample's second part"
mkdir -p "$INSTALL_DIR"
echo "older program" >"$INSTALL_DIR/TANDRIL.EXE"
touch -d "1990-01-01 UTC" "$INSTALL_DIR/TANDRIL.EXE"
echo "older shared library" >"$SYSTEM32_DIR/TOOL.DLL"
touch -d "1990-01-01 UTC" "$SYSTEM32_DIR/TOOL.DLL"
wine reg add "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL.DLL' /t REG_DWORD /d 2 /f \
    >/dev/null 2>&1 </dev/null || e2e_fail "cannot set the shared count"
# An item the user has, of the title the install gives its own: only its bytes are compared.
mkdir -p "$(programs_dir)/Morvek Quillon"
printf 'the older item' >"$(programs_dir)/Morvek Quillon/Tandril.lnk"
before=$(machine_state)
W=$E2E_WORK

# insert N: the robot lines that answer the prompt for diskette N with it, back on the copy page.
insert() {
    printf '%s\n' 'page "Insert Diskette"' "signal $W/want-0$1-$moment" "waitfile $W/mapped-0$1-$moment" \
        "click 1" gone 'page "Morvek System Tandril Setup"'
}
# inserts FROM: the robot lines that answer the prompts for diskettes FROM to the last.
inserts() {
    for n in $(seq "$1" "$last"); do insert "$n"; done
}
for moment in start middle end killed; do
    map_drive A "$SET_DIR/DISK01"
    script=$({
        robot_to_copy_page | sed "s|^start\$|start /L:C:\\\\cancel-$moment.log|"
        case $moment in
            start) echo "press 2"; e2e_cancel_yes ;;
            middle) insert 2; echo "press 2"; e2e_cancel_yes ;;
            end) inserts 2; echo "press 2"; e2e_cancel_yes ;;
            # The journal is committed as the run ends: on its last page the item is replaced.
            killed) inserts 2; echo 'page "Morvek Tandril Setup" -1 "*Installation is complete*"'
                    echo kill; echo "exit any" ;;
        esac
    } | e2e_script "cancel-$moment")
    e2e_robot_start "$script" 'A:\setup.exe'
    swap_diskettes A
    e2e_robot_wait || e2e_fail "Cancel at the $moment: $(tail -3 "$E2E_ROBOT_LOG")"
    if [ $moment = killed ]; then
        [ -f "$WINDOWS_DIR/mvktd.jnl" ] || e2e_fail "the killed run left no journal"
        map_drive A "$SET_DIR/DISK01"
        quiet_run recover 'A:\setup.exe' any 60000 '/U /Q /L:C:\recover.log' >/dev/null ||
            e2e_fail "the run after the kill failed"
        expect_run_log "$DRIVE_C/recover.log" \
            '^.{20}rollback: restored C:\\users\\.*\\Morvek Quillon\\Tandril\.lnk$'
    fi
    expect_machine_state "$before" "Cancel at the $moment of the copy"
done

copy_set_to_folders
# A stored byte of the samples archive's first member, after the part and entry headers.
damage_byte "$(ls "$DRIVE_C"/SETUPSRC/DISK*/SAMPLES.AR1)" $(( 8 + 346 + 1000 ))
quiet_run damaged 'C:\SETUPSRC\DISK01\setup.exe' 7 60000 '/Q /L:C:\damaged.log' >/dev/null ||
    e2e_fail "the quiet run with a damaged archive did not end with code 7"
expect_machine_state "$before" "a damaged archive in a quiet run"
expect_run_log "$DRIVE_C/damaged.log" '^.{20}rollback: restored C:\\TANDRIL\\TANDRIL\.EXE$' \
    '^.{20}rollback: restored C:\\windows\\system32\\TOOL\.DLL$' \
    '^.{20}rollback: shared use of C:\\windows\\system32\\TOOL\.DLL lowered by one$'
e2e_log "passed"
