#!/usr/bin/env bash
# Option Q onto a destination disk that fills up: the install folder C:\TANDRIL is a 64 KiB tmpfs
# (mounted in a mount namespace of the scenario's own, so nothing outlives it; without one, as a
# user who may not mount, the scenario is skipped). TANDRIL.EXE and README.TXT fit, BIG.DAT does
# not: the run ends with the write-failure code 8, no temporary file stays, the run log tells the
# disk was full, and every file the run log or the uninstall log calls installed is on the disk.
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
expect_installed "$PRODUCT/bin/TANDRIL.EXE" "$INSTALL_DIR/TANDRIL.EXE"
expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/README.TXT"
expect_absent "$INSTALL_DIR/DATA/BIG.DAT"
expect_no_temporary_files "$INSTALL_DIR" "$INSTALL_DIR/DATA" "$SYSTEM32_DIR"
expect_log Samples BIG.DAT ""
# Every record whose installed flag is set names a file that is there.
for section in Program Samples; do
    tr -d '\r' <"$LOG_FILE" | awk -v section="[$section]" '
        /^\[/ { inside = (tolower($0) == tolower(section)); next }
        inside && index($0, "=") { print }' |
        while IFS='=' read -r name record; do
            IFS='|' read -r destination installed _ <<<"$record"
            [ "$installed" = 1 ] || continue
            case "$destination" in
                0) folder=$INSTALL_DIR ;;
                1) folder=$INSTALL_DIR/DATA ;;
                -3) folder=$SYSTEM32_DIR ;;
                *) e2e_fail "unexpected destination $destination of $name" ;;
            esac
            [ -f "$folder/$name" ] || e2e_fail "logged as installed but not there: $name"
        done
done
expect_run_log "$DRIVE_C/run.log" \
    "^.{20}error: Cannot install files from 'SAMPLES\\.AR1': Disk full .* -- answered Cancel Operation \\(quiet run\\)$" \
    '^.{20}outcome: destination could not be written, exit code 8 '
installed=$(tr -d '\r' <"$DRIVE_C/run.log" | sed -n 's/^.\{20\}installed //p')
[ -n "$installed" ] || e2e_fail "the run log lists no installed file"
while read -r path; do
    [ -f "$(winepath -u "$path" 2>/dev/null)" ] || e2e_fail "logged as installed but not there: $path"
done <<<"$installed"
e2e_log "passed"
