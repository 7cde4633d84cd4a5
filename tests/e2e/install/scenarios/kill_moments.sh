#!/usr/bin/env bash
# A quiet install killed at moments spread over its run (TANDRIL_KILL_MOMENTS of them, 4 unless
# told: CI keeps it short; 20 by hand). After each kill the next start finds the journal the
# killed run left and rolls it back first: after a kill at an even moment the next `setup.exe /Q`
# installs, and the result is a clean install's (every file in place and logged, the shared count
# 1, no file with a random name, no journal); after one at an odd moment `setup.exe /U /Q` leaves
# the machine as it was before any install.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
moments=${TANDRIL_KILL_MOMENTS:-4}
before=$(machine_state)

# expect_clean_install: a completed install, as a run that was never interrupted leaves it.
expect_clean_install() {
    check_standard_install "Morvek Quillon"
    expect_absent "$WINDOWS_DIR/mvktd.jnl"
    expect_no_temporary_files "$WINDOWS_DIR" "$SYSTEM32_DIR"
    local random
    random=$(find "$INSTALL_DIR" -type f | grep -E '/[0-9A-Fa-f]{8}(\.[^/]*)?$' || true)
    [ -z "$random" ] || e2e_fail "files with random names: $random"
}
# remove_all: the quiet removal of a completed install, then the shared library it keeps for
# other programs goes too: the machine is as before the first install.
remove_all() {
    quiet_run remove "$SETUP" 0 60000 '/U /Q' >/dev/null || e2e_fail "the removal failed"
    rm -f "$SYSTEM32_DIR/TOOL.DLL"
    wine reg delete "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL.DLL' /f >/dev/null 2>&1 </dev/null || true
    expect_machine_state "$before" "after the removal"
}

# A whole run first: how long it takes, and the clean install the others must equal.
start=$(date +%s%N)
quiet_run whole "$SETUP" 0 60000 '/Q' >/dev/null || e2e_fail "the uninterrupted install failed"
run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
expect_clean_install
clean=$(machine_state)
remove_all
e2e_log "an uninterrupted install takes $run_ms ms; $moments kills"

recovered=0
for i in $(seq 0 $((moments - 1))); do
    delay=$(( 300 + i * run_ms / moments ))
    script=$(printf '%s\n' "timeout 60000" "start /Q /L:C:\\killed-$i.log" "sleep $delay" kill |
        e2e_script "kill-$i")
    e2e_robot "$script" "$SETUP" >/dev/null 2>&1 || true
    [ ! -f "$WINDOWS_DIR/mvktd.jnl" ] || recovered=$((recovered + 1))
    if [ $((i % 2)) = 0 ]; then
        quiet_run "again-$i" "$SETUP" 0 60000 "/Q /L:C:\\again-$i.log" >/dev/null ||
            e2e_fail "the install after a kill at $delay ms failed"
        expect_clean_install
        [ "$(machine_state)" = "$clean" ] ||
            e2e_fail "after a kill at $delay ms: $(diff <(printf '%s\n' "$clean") <(machine_state) | head)"
        remove_all
    else
        script=$(printf '%s\n' "timeout 60000" "start /U /Q /L:C:\\removed-$i.log" "exit any" |
            e2e_script "remove-$i")
        e2e_robot "$script" "$SETUP" >/dev/null || e2e_fail "the removal after a kill at $delay ms"
    fi
    expect_machine_state "$before" "after the kill at $delay ms and the next run"
done
e2e_log "$recovered of $moments kills left a journal that the next run rolled back"
[ "$recovered" -gt 0 ] || e2e_fail "no kill came during the install"
e2e_log "passed"
