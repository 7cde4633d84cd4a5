#!/usr/bin/env bash
# A quiet removal killed at moments spread over its work (TANDRIL_REMOVAL_KILL_MOMENTS of them, 3
# unless told: CI keeps it short; 10 by hand). The product has three shared libraries in the
# System directory spread over its uninstall log, one of them counted twice before the install,
# a program item and the Uninstall entry. After each kill the killed removal's journal is there
# and is completed, never undone: after a kill at an even moment by the next `setup.exe /U /Q`,
# after one at an odd moment by an install (`setup.exe /Q`), which then installs as over a clean
# machine and is removed in turn. Each time the machine ends as an uninterrupted removal leaves
# it: no logged file, no item, no Uninstall entry, each count back where it was, no journal.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
mkdir -p "$PRODUCT"
cp "$SETUP_EXE" "$PRODUCT/mvktd.exe"
cp "$SETUP_EXE" "$PRODUCT/SETUP.EXE"
touch -d "2001-02-03 04:05:06 UTC" "$PRODUCT/mvktd.exe" "$PRODUCT/SETUP.EXE"
for i in 1 2 3; do product_file "bin/TOOL$i.DLL" 3000 noise "1999-09-09 09:09:09"; done
for i in $(seq -w 1 240); do product_file "many/MANY$i.TXT" 2000 text; done
{
    cat <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Tandril | |
[files]
mvktd.exe = Program | 0 | PROGRAM.AR1 | stored
SETUP.EXE = Program | 0 | PROGRAM.AR1 | stored
bin/TOOL1.DLL = Program | -3 | PROGRAM.AR1 | stored
MANIFEST
    for i in $(seq -w 1 120); do echo "many/MANY$i.TXT = Program | 1 | MANY.AR1 | zlib"; done
    echo "bin/TOOL2.DLL = Program | -3 | TOOLS.AR1 | stored"
    for i in $(seq -w 121 240); do echo "many/MANY$i.TXT = Program | 1 | MORE.AR1 | zlib"; done
    echo "bin/TOOL3.DLL = Program | -3 | LAST.AR1 | stored"
} | build_set 100000000
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
moments=${TANDRIL_REMOVAL_KILL_MOMENTS:-3}
JOURNAL=$WINDOWS_DIR/mvktd.jnl
wine reg add "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL1.DLL' /t REG_DWORD /d 2 /f \
    >/dev/null 2>&1 </dev/null || e2e_fail "cannot set the shared count"

# counts: the three shared counts, as the registry holds them.
counts() {
    for i in 1 2 3; do printf 'TOOL%s=%s ' "$i" "$(reg_value "$SHARED_DLLS_KEY" "C:\\windows\\system32\\TOOL$i.DLL")"; done
}
# removed_state: what a removal leaves of the product: the machine state and the three counts. The
# removal keeps the uninstall log, whose bytes differ after an install over a kept one.
removed_state() {
    machine_state | grep -v '^file windows/mvktd\.log '
    counts
    echo
}
install_quietly() {
    quiet_run "install-$1" "$SETUP" 0 60000 "/Q /L:C:\\install-$1.log" >/dev/null ||
        e2e_fail "the install $1 failed"
    [ "$(counts)" = "TOOL1=0x3 TOOL2=0x1 TOOL3=0x1 " ] || e2e_fail "install $1: counts $(counts)"
}

# Two uninterrupted removals: how long the journal is there (the shorter time: a first run may
# wait for the Program Manager to start), and what a removal leaves.
run_ms=0
for run in 1 2; do
    install_quietly "first-$run"
    ms=$(journal_ms "whole-$run" "$SETUP" '/U /Q') || e2e_fail "the uninterrupted removal failed"
    if [ "$run_ms" = 0 ] || [ "$ms" -lt "$run_ms" ]; then run_ms=$ms; fi
done
reference=$(removed_state)
[ "$(counts)" = "TOOL1=0x2 TOOL2= TOOL3= " ] || e2e_fail "after the removal: counts $(counts)"
[ ! -d "$INSTALL_DIR" ] || e2e_fail "the removal left $(find "$INSTALL_DIR" | head -5)"
expect_absent "$JOURNAL"
e2e_log "an uninterrupted removal keeps its journal for $run_ms ms; $moments kills"

completed=0
for i in $(seq 0 $((moments - 1))); do
    install_quietly "$i"
    # Spread over the first 60 % of the time the journal is there: the measured time holds the
    # robot's own waits, and a kill after the removal's end shows nothing.
    delay=$(( (i * 2 + 1) * run_ms * 6 / 10 / (moments * 2 + 1) ))
    script=$(printf '%s\n' "timeout 60000" "start /U /Q /L:C:\\killed-$i.log" \
        "waitfile $JOURNAL 30000" "sleep $delay" kill "exit any" | e2e_script "kill-$i")
    e2e_robot "$script" "$SETUP" >/dev/null 2>&1 || true
    if [ ! -f "$JOURNAL" ]; then
        # The kill came after the removal ended.
        e2e_log "the kill at $delay ms left no journal"
        [ "$(removed_state)" = "$reference" ] || e2e_fail "after the kill at $delay ms: $(removed_state)"
        continue
    fi
    completed=$((completed + 1))
    # A late kill finds the install folder gone already.
    left=0
    if [ -d "$INSTALL_DIR" ]; then left=$(find "$INSTALL_DIR" -type f | wc -l); fi
    if [ $((i % 2)) = 0 ]; then
        quiet_run "again-$i" "$SETUP" 0 60000 "/U /Q /L:C:\\again-$i.log" >/dev/null ||
            e2e_fail "the removal after a kill at $delay ms failed"
        expect_run_log "$DRIVE_C/again-$i.log" '^.{20}recovery: .* of a removal that did not end; it is completed$'
    else
        install_quietly "after-$i"
        expect_run_log "$DRIVE_C/install-after-$i.log" '^.{20}recovery: the removal that did not end is complete$'
        quiet_run "remove-$i" "$SETUP" 0 60000 "/U /Q" >/dev/null || e2e_fail "the removal $i failed"
    fi
    e2e_log "the kill at $delay ms left $left files and its journal; completed by $([ $((i % 2)) = 0 ] && echo /U || echo an install)"
    [ "$(removed_state)" = "$reference" ] ||
        e2e_fail "after the kill at $delay ms and the next runs: $(diff <(printf '%s\n' "$reference") <(removed_state) | head -20)"
done
e2e_log "$completed of $moments kills left a removal's journal that the next run completed"
[ $((completed * 2)) -ge "$moments" ] || e2e_fail "too few kills came during the removal"
e2e_log "passed"
