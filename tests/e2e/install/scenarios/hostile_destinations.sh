#!/usr/bin/env bash
# Destinations that cannot be used end the run within seconds, quiet or batch, with nothing
# written: a parent that does not exist, a destination that is its own parent and a cycle of two
# stop at the Select Directory page as a damaged profile (7); a destination 0 of 246 characters,
# whose files would pass the path limit and whose log record the removal could not read back, is
# refused before the copy with "Invalid path." naming it (8); a destination key of 2^31, which
# would wrap into destination 0, is a damaged profile on page 114 (7). Drive C is the same before
# and after, but for the run logs.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"

drive_c_files "$E2E_WORK/before"

groups='[groups]
Program=Program files|The program|1|1|1
[Program]
B.TXT=10|0|1|1|1|'
long=$(head -c 242 /dev/zero | tr '\0' D)

# refused NAME CODE TEXT INFORMATION DESTINATIONS: the profile with DESTINATIONS ends a quiet run
# with CODE within 10 s and no dialog, and a batch run after the one notice "Setup cannot
# continue" with TEXT and INFORMATION (a pattern of the error information line).
refused() {
    e2e_disk A "[destinations]
$5
$groups" >/dev/null
    quiet_run "$1-quiet" 'A:\setup.exe' "$2" 10000 "/Q /L:C:\\$1.log" ||
        e2e_fail "$1: the quiet run did not end with $2 within 10 s"
    expect_run_log "$DRIVE_C/$1.log" "^.{20}outcome: .*, exit code $2 "
    e2e_robot "$(e2e_script "$1-batch" <<ROBOT
timeout 10000
start /B
page "Warning" 141 "Setup cannot continue"
text 140 "$3"
text 144 "$(robot_quote "$4")"
click 1
exit $2
ROBOT
)" 'A:\setup.exe' || e2e_fail "$1: the batch run did not end with $2 within 10 s"
}
refused missing_parent 7 "Incomplete or missing profile." \
    '9.1 (CInstallProfileException) destination 1: DATA' '0=\PROD|-1|
1=DATA|7|'
refused own_parent 7 "Incomplete or missing profile." \
    '9.1 (CInstallProfileException) destination 1: DATA' '0=\PROD|-1|
1=DATA|1|'
refused cycle 7 "Incomplete or missing profile." \
    '9.1 (CInstallProfileException) destination 1: DATA' '0=\PROD|-1|
1=DATA|2|
2=HELP|1|'
refused long_destination 8 "Invalid path." "9.3 (CXFileException) C:\\$long\\" "0=\\$long|-1|"
refused wrapping_key 7 "Incomplete or missing profile." \
    '9.4 (CInstallProfileException) destination 2147483648' '0=\PROD|-1|
2147483648=\DATA|-1|'

drive_c_files "$E2E_WORK/after"
unexpected=$(LC_ALL=C comm -3 "$E2E_WORK/before" "$E2E_WORK/after" | sed 's/^\t/+/' |
    grep -v -E '^\+f [a-z_]+\.log$' || true)
[ -z "$unexpected" ] || e2e_fail "written outside the run logs: $unexpected"
e2e_log "every unusable destination ended the run within seconds"
