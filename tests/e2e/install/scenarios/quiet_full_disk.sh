#!/usr/bin/env bash
# Option Q onto a destination disk that fills up: the install folder C:\TANDRIL is a 64 KiB tmpfs
# (mounted in a mount namespace of the scenario's own, so nothing outlives it; without one, as a
# user who may not mount, the scenario is skipped). TANDRIL.EXE and README.TXT fit, BIG.DAT does
# not: the run ends with the write-failure code 8, the run log tells the disk was full, and every
# file the run installed before is undone, so nothing of the run stays.
if [ -z "${E2E_MOUNT_NAMESPACE:-}" ]; then
    if unshare -m --propagation private true 2>/dev/null; then
        E2E_MOUNT_NAMESPACE=1 exec unshare -m --propagation private bash "$0" "$@"
    fi
    echo "quiet_full_disk: skipped: no mount namespace of its own (root is needed)"
    exit 77
fi
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
copy_set_to_folders
mkdir -p "$INSTALL_DIR"
mount -t tmpfs -o size=64k tandril-small "$INSTALL_DIR" || {
    echo "quiet_full_disk: skipped: cannot mount a small tmpfs"
    exit 77
}
E2E_BEFORE_CLEANUP='umount "$INSTALL_DIR"'
quiet_run quiet 'C:\SETUPSRC\DISK01\setup.exe' 8 20000 '/Q /L:C:\run.log' || e2e_fail "the quiet run did not end as a write failure"
# Everything the run put on the disk before it filled is undone: the folder is as empty as the
# run found it, and the uninstall log the run made is gone.
[ -z "$(ls -A "$INSTALL_DIR")" ] || e2e_fail "left in the install folder: $(ls -A "$INSTALL_DIR")"
expect_absent "$SYSTEM32_DIR/TOOL.DLL" "$LOG_FILE" "$WINDOWS_DIR/mvktd.jnl"
expect_run_log "$DRIVE_C/run.log" \
    "^.{20}error: Cannot install files from 'SAMPLES\\.AR1': Disk full .* -- answered Cancel Operation \\(quiet run\\)$" \
    '^.{20}outcome: destination could not be written, exit code 8 '
# Each file the run log calls installed has its undo there too.
installed=$(tr -d '\r' <"$DRIVE_C/run.log" | sed -n 's/^.\{20\}installed //p')
[ -n "$installed" ] || e2e_fail "the run log lists no installed file"
while read -r path; do
    tr -d '\r' <"$DRIVE_C/run.log" | grep -qF "rollback: deleted $path" || e2e_fail "not undone: $path"
done <<<"$installed"
e2e_log "passed"
