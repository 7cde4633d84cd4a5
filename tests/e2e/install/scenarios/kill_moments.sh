#!/usr/bin/env bash
# A quiet install killed at moments spread over its copy (TANDRIL_KILL_MOMENTS of them, 4 unless
# told: CI keeps it short; 20 by hand). After each kill the next start finds the journal the
# killed run left and rolls it back first: after a kill at an even moment the next `setup.exe /Q`
# installs, and the result is a clean install's (every file in place and logged, the shared count
# 1, no file with a random name, no journal); after one at an odd moment `setup.exe /U /Q` leaves
# the machine as it was before the killed run.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
for i in 1 2 3; do product_file "big/BIG$i.BIN" 6000000 noise; done
for i in $(seq -w 1 120); do product_file "many/MANY$i.TXT" 9000 text; done
product_file bin/TOOL.DLL 3000 noise "1999-09-09 09:09:09"
{
    cat <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
bin/TOOL.DLL = Program | -3 | PROGRAM.AR1 | stored
big/BIG1.BIN = Program | 0 | PROGRAM.AR1 | stored
big/BIG2.BIN = Program | 1 | PROGRAM.AR1 | zlib
big/BIG3.BIN = Program | 0 | plain
MANIFEST
    for i in $(seq -w 1 120); do echo "many/MANY$i.TXT = Program | 1 | MANY.AR1 | zlib"; done
} | build_set 100000000
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
moments=${TANDRIL_KILL_MOMENTS:-4}

# expect_clean_install: a completed install, as a run that was never interrupted leaves it.
expect_clean_install() {
    local name random
    for i in 1 3; do expect_installed "$PRODUCT/big/BIG$i.BIN" "$INSTALL_DIR/BIG$i.BIN"; done
    expect_installed "$PRODUCT/big/BIG2.BIN" "$INSTALL_DIR/DATA/BIG2.BIN"
    expect_installed "$PRODUCT/bin/TOOL.DLL" "$SYSTEM32_DIR/TOOL.DLL"
    for name in $(ls "$PRODUCT/many"); do
        expect_installed "$PRODUCT/many/$name" "$INSTALL_DIR/DATA/$name"
        expect_log Program "$name" "1|1|0"
    done
    expect_log Program BIG1.BIN "0|1|0"
    expect_log Program TOOL.DLL "-3|1|0"
    [ "$(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')" = 0x1 ] ||
        e2e_fail "shared count of TOOL.DLL: $(reg_value "$SHARED_DLLS_KEY" 'C:\windows\system32\TOOL.DLL')"
    expect_absent "$WINDOWS_DIR/mvktd.jnl"
    expect_no_temporary_files "$WINDOWS_DIR" "$SYSTEM32_DIR"
    random=$(find "$INSTALL_DIR" -type f | grep -E '/[0-9A-Fa-f]{8}(\.[^/]*)?$' || true)
    [ -z "$random" ] || e2e_fail "files with random names: $random"
}
# remove_all: the quiet removal of a completed install, then the shared library it keeps for
# other programs goes too.
remove_all() {
    quiet_run remove "$SETUP" 0 60000 '/U /Q' >/dev/null || e2e_fail "the removal failed"
    rm -f "$SYSTEM32_DIR/TOOL.DLL"
    wine reg delete "$SHARED_DLLS_KEY" /v 'C:\windows\system32\TOOL.DLL' /f >/dev/null 2>&1 </dev/null || true
}

# Two whole runs first: how long the journal is there (from the install's first change to its
# commit; the shorter time, as a first run may wait for the Program Manager to start), and that
# each passes the checks of a clean install.
JOURNAL=$WINDOWS_DIR/mvktd.jnl
run_ms=0
for run in 1 2; do
    ms=$(journal_ms "whole-$run" "$SETUP" /Q) || e2e_fail "the uninterrupted install failed"
    if [ "$run_ms" = 0 ] || [ "$ms" -lt "$run_ms" ]; then run_ms=$ms; fi
    expect_clean_install
    remove_all
done
e2e_log "an uninterrupted install keeps its journal for $run_ms ms; $moments kills"

recovered=0
for i in $(seq 0 $((moments - 1))); do
    # Spread over the time the journal is there, from its first line on, short of its end: a run
    # on a quieter moment of the machine may commit sooner than the measured one.
    delay=$(( i * run_ms / (moments + 1) ))
    before=$(machine_state)
    script=$(printf '%s\n' "timeout 60000" "start /Q /L:C:\\killed-$i.log" \
        "waitfile $JOURNAL 30000" "sleep $delay" kill "exit any" |
        e2e_script "kill-$i")
    e2e_robot "$script" "$SETUP" >/dev/null 2>&1 || true
    if [ ! -f "$WINDOWS_DIR/mvktd.jnl" ]; then
        # The kill came before the first change or after the commit: nothing to recover.
        e2e_log "the kill at $delay ms left no journal"
        [ ! -d "$INSTALL_DIR" ] || remove_all
        continue
    fi
    recovered=$((recovered + 1))
    if [ $((i % 2)) = 0 ]; then
        quiet_run "again-$i" "$SETUP" 0 60000 "/Q /L:C:\\again-$i.log" >/dev/null ||
            e2e_fail "the install after a kill at $delay ms failed"
        expect_clean_install
        remove_all
    else
        script=$(printf '%s\n' "timeout 60000" "start /U /Q /L:C:\\removed-$i.log" "exit any" |
            e2e_script "remove-$i")
        e2e_robot "$script" "$SETUP" >/dev/null || e2e_fail "the removal after a kill at $delay ms"
    fi
    expect_machine_state "$before" "after the kill at $delay ms and the next run"
done
e2e_log "$recovered of $moments kills left a journal that the next run rolled back"
[ $((recovered * 2)) -ge "$moments" ] || e2e_fail "too few kills came during the install"
e2e_log "passed"
