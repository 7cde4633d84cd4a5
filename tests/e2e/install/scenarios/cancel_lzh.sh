#!/usr/bin/env bash
# Cancel while a large LZH member is expanded. Answered Yes: page 116, the cancelled code 5, no
# temporary file, nothing of the cancelled member or of later files, and (nothing being logged)
# no write-back. Answered No
# (a second run, with /B): the copy goes on and the install completes. Before each cancel, field
# 1009 shows the file being written with its percentage; the robot holds the program there while
# it clicks, so the click comes during the expansion however fast that is.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
disk=$(e2e_disk A)
mkdir -p "$PRODUCT"
head -c 30000000 /dev/urandom | base64 -w 76 >"$PRODUCT/BIG.TXT"
touch -d "2003-04-05 06:07:08 UTC" "$PRODUCT/BIG.TXT"
python3 "$(dirname "$0")/../make_lzh_archive.py" "$PRODUCT/BIG.TXT" BIG.TXT 0 "$disk/BIG.AR1" ||
    e2e_fail "cannot make the LZH archive"
printf 'after\r\n' >"$disk/AFTER.TXT"
size=$(stat -c %s "$PRODUCT/BIG.TXT")
sed 's/$/\r/' >"$disk/setup.ini" <<INI
[destinations]
0=\\TANDRIL|-1|
[groups]
Program=Program files|The program|1|1|1
[targets]
[Program]
BIG.AR1=$size|1|1|1|0|
AFTER.TXT=7|0|1|1|0|
INI

script=$(e2e_script cancel_yes <<ROBOT
$(robot_to_copy_page)
hold "Morvek System Tandril Setup" 1009 "C:\TANDRIL\BIG.TXT (*%)"
click 2
thaw
$(e2e_cancel_yes)
ROBOT
)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the robot failed (Yes)"
expect_absent "$INSTALL_DIR/BIG.TXT" "$INSTALL_DIR/AFTER.TXT"
expect_no_temporary_files "$INSTALL_DIR"
[ ! -e "$LOG_FILE" ] || ! grep -qi '^\[destinations\]' "$LOG_FILE" || e2e_fail "written back after a cancel"
[ -z "$(log_value Program BIG.TXT 2>/dev/null)" ] || e2e_fail "the cancelled member is logged"

script=$(e2e_script cancel_no <<'ROBOT'
timeout 60000
start /B
hold "Morvek System Tandril Setup" 1009 "C:\TANDRIL\BIG.TXT (*%)"
click 2
thaw
page "Morvek Tandril Setup" -1 "*Do you really want to exit Setup?"
click 7
exit 0
ROBOT
)
e2e_robot "$script" 'A:\setup.exe' || e2e_fail "the robot failed (No)"
expect_installed "$PRODUCT/BIG.TXT" "$INSTALL_DIR/BIG.TXT"
[ -f "$INSTALL_DIR/AFTER.TXT" ] || e2e_fail "AFTER.TXT is missing"
expect_no_temporary_files "$INSTALL_DIR"
expect_log Program BIG.TXT "0|1|0"
e2e_log "passed"
