#!/usr/bin/env bash
# A set built as 1.44 MB diskette images (native disktool build --images): the folders copied out
# of the images with mcopy install in batch mode without a diskette prompt, every file in place
# with its bytes and time stamp.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
if [ ! -x "${NATIVE_DISKTOOL:-}" ]; then
    e2e_log "skipped: no native disktool at '${NATIVE_DISKTOOL:-}'"
    exit 77
fi
product_file bin/TANDRIL.EXE 30000 noise
product_file data/RAW.BIN 1600000 noise  # stored: runs over onto diskette 2
product_file doc/README.TXT 5000 text
cat >"$PRODUCT/set.manifest" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
2 = Tandril Disk 2
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
[files]
bin/TANDRIL.EXE = Program | 0 | PROGRAM.AR1 | auto
data/RAW.BIN = Program | 1 | PROGRAM.AR1 | stored
doc/README.TXT = Program | 0 | plain
MANIFEST
(cd "$PRODUCT" && "$NATIVE_DISKTOOL" build set.manifest ../set --setup "$SETUP_EXE" --images \
    >"$E2E_WORK/disktool.log" 2>&1) || e2e_fail "disktool: $(cat "$E2E_WORK/disktool.log")"
[ -f "$SET_DIR/DISK02.IMG" ] || e2e_fail "the set should span two diskettes"
for image in "$SET_DIR"/DISK*.IMG; do
    folder="$DRIVE_C/SETUPSRC/$(basename "$image" .IMG)"
    mkdir -p "$folder"
    mcopy -m -n -i "$image" '::/*' "$folder/"
done
script=$(e2e_script images <<'ROBOT'
timeout 60000
start /B
absent "Insert Diskette" 1026 "*" 2000
exit 0
ROBOT
)
e2e_robot "$script" 'C:\SETUPSRC\DISK01\SETUP.EXE' || e2e_fail "the robot failed"
expect_installed "$PRODUCT/bin/TANDRIL.EXE" "$INSTALL_DIR/TANDRIL.EXE"
expect_installed "$PRODUCT/data/RAW.BIN" "$INSTALL_DIR/DATA/RAW.BIN"
expect_installed "$PRODUCT/doc/README.TXT" "$INSTALL_DIR/README.TXT"
expect_log Program TANDRIL.EXE "0|1|0"
e2e_log "passed"
