#!/usr/bin/env bash
# Option R after a quiet install of a three-diskette set whose NOTES.TXT runs from diskette 1 onto
# diskette 2. One file deleted, the plain one overwritten with other bytes of the same size, the
# split one truncated, one made read-only (not damage), the program item and the install root
# deleted. The folder of diskette 3, which holds nothing damaged, is gone. A quiet verify names
# exactly the three; a quiet repair reads only diskettes 1 and 2, exits 0, puts back the item and
# the registry value, and leaves the files byte for byte as the fresh install did, so that a
# verify exits 0. A repair that needs a diskette which is not there exits 6 and leaves the
# machine as it was, and so does one killed while it waits for a diskette (undone at the next
# start); one from drive A asks for the one diskette it needs and lists what it repaired.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
product_file bin/TANDRIL.EXE 30000 noise
product_file doc/README.TXT 5000 text
product_file doc/NOTES.TXT 30000 noise
product_file data/BIG.DAT 150000 text
product_file data/SPLIT.DAT 40000 noise
build_set 50000 <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
2 = Tandril Disk 2
3 = Tandril Disk 3
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
Samples = Sample files | Examples | 1 | 1 | 1
[targets]
TANDRIL.EXE = 0 | -1 | 0 | Tandril | |
[files]
bin/TANDRIL.EXE = Program | 0 | PROGRAM.AR1 | stored
doc/README.TXT = Program | 0 | plain
doc/NOTES.TXT = Program | 0 | NOTES.AR1 | stored
data/BIG.DAT = Samples | 1 | SAMPLES.AR1 | zlib
data/SPLIT.DAT = Samples | 1 | SAMPLES.AR1 | stored
MANIFEST
# The layout the scenario relies on: NOTES.TXT goes on into NOTES.AR2 on diskette 2, README.TXT
# lies on diskette 1, and diskette 3 holds only the end of the Samples archive.
[ -f "$SET_DIR/DISK01/NOTES.AR1" ] && [ -f "$SET_DIR/DISK01/README.TXT" ] &&
    [ -f "$SET_DIR/DISK02/NOTES.AR2" ] && [ "$(ls "$SET_DIR/DISK03")" = SAMPLES.AR2 ] ||
    e2e_fail "unexpected layout: $(ls "$SET_DIR"/DISK*)"
copy_set_to_folders
quiet_run install 'C:\SETUPSRC\DISK01\setup.exe' 0 60000 '/Q' || e2e_fail "the quiet install did not complete"
ITEM="$(programs_dir)/Morvek Quillon/Tandril.lnk"
[ -f "$ITEM" ] || e2e_fail "the install made no program item"
fresh="$E2E_WORK/fresh"
cp -a "$INSTALL_DIR" "$fresh"

rm "$INSTALL_DIR/TANDRIL.EXE"
chmod u+w "$INSTALL_DIR/README.TXT"
head -c 5000 /dev/urandom >"$INSTALL_DIR/README.TXT"
truncate -s 1000 "$INSTALL_DIR/NOTES.TXT"
chmod a-w "$INSTALL_DIR/DATA/BIG.DAT"
rm "$ITEM"
wine reg delete 'HKLM\SOFTWARE\Morvek\Velumin' /v Root /f >/dev/null 2>&1 </dev/null
rm -rf "$DRIVE_C/SETUPSRC/DISK03"

quiet_run damaged 'C:\SETUPSRC\DISK01\setup.exe' 10 30000 '/V /Q /L:C:\damaged.log' ||
    e2e_fail "a verify of the damaged install did not exit 10"
[ "$(tr -d '\r' <"$DRIVE_C/damaged.log" | grep -E ': (missing|changed)' | sed 's/^.\{20\}//' | sort)" = \
  "$(printf '%s\n' 'verified C:\TANDRIL\NOTES.TXT: changed (size)' \
      'verified C:\TANDRIL\README.TXT: changed (content)' 'verified C:\TANDRIL\TANDRIL.EXE: missing')" ] ||
    e2e_fail "the verify names other files than the three: $(grep -E ': (missing|changed)' "$DRIVE_C/damaged.log")"

quiet_run repair 'C:\SETUPSRC\DISK01\setup.exe' 0 60000 '/R /Q /L:C:\repair.log' ||
    e2e_fail "the quiet repair did not exit 0: $(tr -d '\r' <"$DRIVE_C/repair.log" | tail -5)"
expect_run_log "$DRIVE_C/repair.log" \
    '^.{20}repair run: ' \
    '^.{20}repair: 3 of 5 files missing or changed$' \
    '^.{20}repair: 3 files to read back, from diskettes 1$' \
    '^.{20}repair C:\\TANDRIL\\NOTES\.TXT from NOTES\.AR1 \(diskette 1, header at 8\)$' \
    '^.{20}repair C:\\TANDRIL\\README\.TXT from README\.TXT \(diskette 1\)$' \
    '^.{20}source folder now C:\\SETUPSRC\\DISK02\\$' \
    '^.{20}repair: C:\\TANDRIL\\TANDRIL\.EXE: repaired$' \
    '^.{20}repair: C:\\TANDRIL\\README\.TXT: repaired$' \
    '^.{20}repair: C:\\TANDRIL\\NOTES\.TXT: repaired$' \
    '^.{20}repair: the program item "Tandril" of group Morvek Quillon is missing$' \
    '^.{20}outcome: completed, exit code 0 '
! tr -d '\r' <"$DRIVE_C/repair.log" | grep -qE 'DISK03|diskette 3' ||
    e2e_fail "the repair looked for diskette 3: $(grep -E 'DISK03|diskette 3' "$DRIVE_C/repair.log")"
for file in TANDRIL.EXE README.TXT NOTES.TXT DATA/BIG.DAT DATA/SPLIT.DAT; do
    cmp -s "$fresh/$file" "$INSTALL_DIR/$file" || e2e_fail "not as the fresh install: $file"
    [ "$(stat -c %Y "$fresh/$file")" = "$(stat -c %Y "$INSTALL_DIR/$file")" ] ||
        e2e_fail "not the fresh install's time stamp: $file"
done
expect_read_only "$INSTALL_DIR/DATA/BIG.DAT"
expect_no_temporary_files "$INSTALL_DIR" "$INSTALL_DIR/DATA"
[ -f "$ITEM" ] || e2e_fail "the repair did not make the program item again"
[ "$(reg_value 'HKLM\SOFTWARE\Morvek\Velumin' Root)" = 'C:\TANDRIL' ] ||
    e2e_fail "the repair did not write the install root again"
[ ! -e "$WINDOWS_DIR/mvktd.jnl" ] || e2e_fail "the repair left its journal"
quiet_run intact 'C:\SETUPSRC\DISK01\setup.exe' 0 30000 '/V /Q' || e2e_fail "a verify after the repair did not exit 0"

# From diskettes in drive A: a damaged BIG.DAT lies on diskette 2 alone, so that is the one
# diskette asked for; the page then lists what was repaired. (Read-only, the damaged copy would be
# replaced at the next start, as an install replaces a protected file.)
chmod u+w "$INSTALL_DIR/DATA/BIG.DAT"
truncate -s 0 "$INSTALL_DIR/DATA/BIG.DAT"
map_drive A "$SET_DIR/DISK01"
W=$E2E_WORK
script=$(e2e_script interactive <<ROBOT
timeout 60000
start /R
page "Insert Diskette" 1026 "Please insert the diskette labelled 'Tandril Disk 2' in drive A:"
signal $W/want-02
waitfile $W/mapped-02
click 1
gone
page "Morvek Tandril Setup" 1033 "The missing or changed files were repaired:"
click 1
exit 0
ROBOT
)
e2e_robot_start "$script" 'A:\setup.exe'
swap_diskettes A
e2e_robot_wait || e2e_fail "the interactive repair did not ask for diskette 2 alone and show its page"
cmp -s "$fresh/DATA/BIG.DAT" "$INSTALL_DIR/DATA/BIG.DAT" || e2e_fail "the interactive repair left BIG.DAT"

# Killed while it asks for diskette 2, with TANDRIL.EXE of diskette 1 put back already: the next
# start undoes the repair before it verifies, and finds the machine as it was.
rm "$INSTALL_DIR/TANDRIL.EXE"
truncate -s 0 "$INSTALL_DIR/DATA/BIG.DAT"
map_drive A "$SET_DIR/DISK01"
before=$(machine_state)
script=$(printf '%s\n' "timeout 60000" "start /R" 'page "Insert Diskette"' kill "exit any" |
    e2e_script killed)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the repair to be killed did not ask for diskette 2"
[ -f "$WINDOWS_DIR/mvktd.jnl" ] || e2e_fail "the killed repair left no journal"
quiet_run recovered 'C:\SETUPSRC\DISK01\setup.exe' 10 30000 '/V /Q /L:C:\recovered.log' ||
    e2e_fail "a verify after the killed repair did not exit 10"
expect_machine_state "$before" "the killed repair"
expect_run_log "$DRIVE_C/recovered.log" '^.{20}recovery: .* rolling them back$' \
    '^.{20}verified C:\\TANDRIL\\TANDRIL\.EXE: missing$'

# Diskette 2 is needed and not there: the repair stops and undoes what it had put back.
truncate -s 1000 "$INSTALL_DIR/NOTES.TXT"
mv "$DRIVE_C/SETUPSRC/DISK02" "$DRIVE_C/SETUPSRC/AWAY02"
before=$(machine_state)
quiet_run stopped 'C:\SETUPSRC\DISK01\setup.exe' 6 30000 '/R /Q /L:C:\stopped.log' ||
    e2e_fail "a repair without its diskette 2 did not exit 6"
expect_machine_state "$before" "the stopped repair"
expect_run_log "$DRIVE_C/stopped.log" \
    '^.{20}repair: still changed \(size\): C:\\TANDRIL\\NOTES\.TXT$' \
    '^.{20}repair: still missing: C:\\TANDRIL\\TANDRIL\.EXE$'
e2e_log "passed"
