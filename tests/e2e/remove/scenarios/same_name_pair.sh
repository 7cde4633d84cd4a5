#!/usr/bin/env bash
# One group installs README.TXT into the product folder and into its DATA folder, from two
# archives. The uninstall log's group section can hold one of them; its "installed files" section
# holds both, and a quiet removal deletes both.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"
: "${DISKTOOL:?DISKTOOL must name disktool.exe}"

product="$E2E_WORK/product"
mkdir -p "$product/main" "$product/data"
printf 'Tandril: the main read me\r\n' >"$product/main/README.TXT"
printf 'Tandril: the read me of the data\r\n' >"$product/data/README.TXT"
printf 'Tandril: the program\r\n' >"$product/main/TOOL.EXE"
cat >"$E2E_WORK/set.manifest" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
[files]
product/main/README.TXT = Program | 0 | MAIN.AR1 | zlib
product/main/TOOL.EXE = Program | 0 | MAIN.AR1 | stored
product/data/README.TXT = Program | 1 | DATA.AR1 | zlib
MANIFEST
(cd "$E2E_WORK" && wine "$DISKTOOL" build set.manifest set --cluster 1 </dev/null \
    >"$E2E_WORK/disktool.log" 2>&1) || e2e_fail "disktool: $(cat "$E2E_WORK/disktool.log")"
cp "$SETUP_EXE" "$E2E_WORK/set/DISK01/setup.exe"
ln -sfn "$E2E_WORK/set/DISK01" "$WINEPREFIX/dosdevices/a:"

quiet() {
    e2e_robot "$(printf '%s\n' 'timeout 60000' "start $1" 'unattended 0' | e2e_script "$2")" \
        'A:\setup.exe'
}
quiet /Q install || e2e_fail "the quiet install did not complete"
expect_present "$DRIVE_C/TANDRIL/README.TXT" "$DRIVE_C/TANDRIL/DATA/README.TXT" "$DRIVE_C/TANDRIL/TOOL.EXE"
log=$(tr -d '\r' <"$LOG_FILE")
grep -qx '0\\README.TXT=[0-9]*|[0-9A-F]\{8\}|1|MAIN\.AR1|[0-9]*|installed' <<<"$log" || e2e_fail "no record of the main README.TXT: $log"
grep -qx '1\\README.TXT=[0-9]*|[0-9A-F]\{8\}|1|DATA\.AR1|[0-9]*|installed' <<<"$log" || e2e_fail "no record of DATA's README.TXT: $log"

quiet '/U /Q' removal || e2e_fail "the quiet removal did not complete"
expect_absent "$DRIVE_C/TANDRIL/README.TXT" "$DRIVE_C/TANDRIL/DATA/README.TXT" \
    "$DRIVE_C/TANDRIL/TOOL.EXE" "$DRIVE_C/TANDRIL/DATA"
e2e_log "both files of one name removed"
