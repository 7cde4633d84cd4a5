#!/usr/bin/env bash
# Damaged and hostile profiles, members and logs are refused, and nothing is written outside the
# product's folders: relative directories with "..", a drive colon, an over-long value, an empty
# key and an item title of 5,000 characters end the install on page 114 with "Incomplete or
# missing profile." naming what is damaged (damaged-media code); members named CON and NUL.TXT
# are refused with "Invalid path." naming the member, nothing of them is written; a log with an
# empty key stops the removal before anything is deleted, and so do a record whose destination id
# would wrap into the Windows directory and a program group that climbs out of the shell's
# folder; a log whose destinations have no folder removes nothing and says so instead of
# reporting a removal (failure code).
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../../install/install_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"

drive_c_files "$E2E_WORK/before"

# refused_profile NAME INFORMATION PROFILE: a batch install from drive A with the profile stops on
# page 114; INFORMATION is the pattern of the error information line.
refused_profile() {
    e2e_disk A "$3" >/dev/null
    e2e_robot "$(e2e_script "$1" <<ROBOT
start /B
page "Warning" 141 "Setup cannot continue"
text 140 "Incomplete or missing profile."
text 144 "$(robot_quote "$2")"
click 1
exit 7
ROBOT
)" 'A:\setup.exe' || e2e_fail "$1: the profile was not refused"
}
base='[destinations]
0=\TANDRIL|-1|
1=%s|0|
[groups]
Program=Program files|The program|1|1|1'
refused_profile climbing '9.1 (CInstallProfileException) destination 1: ..\..\..\WINDOWS' \
    "$(printf "$base" '..\..\..\WINDOWS')"
refused_profile drive '9.1 (CInstallProfileException) destination 1: C:\WINDOWS' \
    "$(printf "$base" 'C:\WINDOWS')"
refused_profile long '9.1 (CInstallProfileException) destination 1: LLLL*' \
    "$(printf "$base" "$(head -c 5000 /dev/zero | tr '\0' L)")"
refused_profile long_title '9.5 (CInstallProfileException) [targets] TOOL.EXE: TTTT*' \
    "$(printf "$base" 'DATA')
[targets]
TOOL.EXE=0|-1|0|$(head -c 5000 /dev/zero | tr '\0' T)||"
refused_profile empty_key '9.2 (CInstallProfileException) [Program]' \
    "$(printf "$base" 'DATA')
[Program]
=stray|0|1|1|0|
TOOL.EXE=10|0|1|1|0|"

# Members named like devices, each in an archive of its own (a refused member ends its archive).
product_file XON 100 text
product_file XUL.TXT 100 text
product_file OK.TXT 100 text
build_set 1000000 <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
XON = Program | 0 | DEV1.AR1 | stored
XUL.TXT = Program | 0 | DEV2.AR1 | stored
OK.TXT = Program | 0 | OK.AR1 | stored
MANIFEST
# The first member's name field lies 16 bytes into its header, after the 8-byte part header.
printf 'C' | dd of="$SET_DIR/DISK01/DEV1.AR1" bs=1 seek=24 conv=notrunc status=none
printf 'N' | dd of="$SET_DIR/DISK01/DEV2.AR1" bs=1 seek=24 conv=notrunc status=none
map_drive A "$SET_DIR/DISK01"
e2e_robot "$(e2e_script devices <<'ROBOT'
timeout 60000
start /B
page "Warning" 141 "Cannot install files from 'DEV1.AR1':"
text 140 "Invalid path."
text 144 "17.3 (CXFileException) CON"
click 1
gone
page "Warning" 141 "Cannot install files from 'DEV2.AR1':"
text 140 "Invalid path."
text 144 "17.3 (CXFileException) NUL.TXT"
click 1
exit 3
ROBOT
)" 'A:\setup.exe' || e2e_fail "the device names were not refused"
expect_installed "$PRODUCT/OK.TXT" "$INSTALL_DIR/OK.TXT"
[ "$(ls "$INSTALL_DIR")" = OK.TXT ] || e2e_fail "the product folder holds: $(ls "$INSTALL_DIR")"
expect_log Program CON ""
expect_log Program NUL.TXT ""

# Compared with the prefix before: only the product's folder, its log and its program group.
drive_c_files "$E2E_WORK/after"
unexpected=$(LC_ALL=C comm -3 "$E2E_WORK/before" "$E2E_WORK/after" | sed 's/^\t/+/' |
    grep -v -E -e '^\+d TANDRIL$' -e '^\+f TANDRIL/OK\.TXT$' -e '^\+f windows/mvktd\.log$' \
        -e '^\+d users/[^/]+/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Morvek Quillon$' ||
    true)
[ -z "$unexpected" ] || e2e_fail "written outside the product's folders: $unexpected"

# removal_refused NAME INFORMATION: /U stops with "Setup cannot continue" and page 116.
removal_refused() {
    e2e_robot "$(e2e_script "$1" <<ROBOT
start /U
page "Removing Morvek Tandril"
click 1
page "Warning" 141 "Setup cannot continue"
text 144 "$(robot_quote "$2")"
click 1
page "Morvek Tandril Setup" -1 "*NOT been properly installed*"
click 1
exit 1
ROBOT
)" 'C:\PROD\SETUP.EXE' || e2e_fail "$1: the removal was not refused"
}
# An empty key at the top of a group's section of the log: nothing is deleted.
install_product
sed -i 's/^\[Program\]\r$/[Program]\r\n=stray|0|0\r/' "$LOG_FILE"
removal_refused log_empty_key '9.2 (CInstallProfileException) [Program]'
for file in "${PRODUCT_FILES[@]}"; do expect_present "$DRIVE_C/$file"; done
# A record whose destination would wrap into the Windows directory (2147483646 keeps -2 in its low
# 16 bits): the log is refused before anything is deleted.
rm -f "$LOG_FILE"
install_product
echo victim >"$WINDOWS_DIR/VICTIM.INI"
sed -i 's/^\[Program\]\r$/[Program]\r\nVICTIM.INI=2147483646|1|0\r/' "$LOG_FILE"
removal_refused log_wrapping_id '9.4 (CInstallProfileException) [Program] VICTIM.INI: field 0 2147483646'
for file in "${PRODUCT_FILES[@]}"; do expect_present "$DRIVE_C/$file"; done
expect_present "$WINDOWS_DIR/VICTIM.INI"
# A program group that would climb out of the shell's folder of programs: refused before
# anything is deleted, and no folder is made.
rm -f "$LOG_FILE"
install_product
printf '[program group]\r\nname="..\\..\\..\\OUTSIDE"\r\n' >>"$LOG_FILE"
removal_refused log_climbing_group '9.5 (CInstallProfileException) [program group] ..\..\..\OUTSIDE'
for file in "${PRODUCT_FILES[@]}"; do expect_present "$DRIVE_C/$file"; done
[ -z "$(find "$DRIVE_C" -iname OUTSIDE)" ] || e2e_fail "a folder OUTSIDE was made"
# A log whose destinations have no folder: nothing can be deleted, and the run says so.
rm -f "$LOG_FILE"
install_product
sed -i 's/^\([0-9]*=[^|]*|[^|]*\)|.*\r$/\1|\r/' "$LOG_FILE"
removal_refused log_no_folders '9.1 (CInstallProfileException) destination 0'
# Only the file of the Windows directory, a folder of the system, is gone.
for file in "${PRODUCT_FILES[@]}"; do
    case $file in windows/*) expect_absent "$DRIVE_C/$file" ;; *) expect_present "$DRIVE_C/$file" ;; esac
done
e2e_log "every hostile profile, member and log was refused"
