#!/usr/bin/env bash
# A person installs a product from its diskette (a read-only member, a member in a nested folder, a
# shared System-directory file, a file of the Windows directory, the product's executable and the
# setup program in the install directory) and types a group of their own on page 106; then removes
# it the way a user does: the command of its Uninstall entry, as the registry holds it. Everything
# the install put on the machine is gone except what the removal keeps by design: the log, the
# install root, the (empty) group folder, the shared file (its count deleted at 0) and the setup
# program that runs the removal, in its folder.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"
: "${DISKTOOL:?DISKTOOL must name disktool.exe}"

group='Tandril Round Trip'
typed_group_dir="$PROGRAMS_DIR/$group"
product="$E2E_WORK/product"
mkdir -p "$product"
for file in mvktd.exe TANSHR.DLL TANDRIL.INI README.TXT SAMPLE.DAT DEEP.DAT HELP.TXT; do
    printf 'Tandril round trip: %s\r\n' "$file" >"$product/$file"
done
chmod a-w "$product/README.TXT"       # a read-only member
cp "$SETUP_EXE" "$product/SETUP.EXE"  # installed too: the Uninstall entry starts it
cat >"$E2E_WORK/set.manifest" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
2 = DEEP | 1
3 = HELP | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
Samples = Sample files | Examples | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Tandril | |
[files]
product/mvktd.exe = Program | 0 | PROGRAM.AR1 | auto
product/SETUP.EXE = Program | 0 | PROGRAM.AR1 | auto
product/README.TXT = Program | 0 | PROGRAM.AR1 | zlib
product/TANSHR.DLL = Program | -3 | PROGRAM.AR1 | stored
product/TANDRIL.INI = Program | -2 | PROGRAM.AR1 | stored
product/SAMPLE.DAT = Samples | 1 | SAMPLES.AR1 | zlib
product/DEEP.DAT = Samples | 2 | SAMPLES.AR1 | zlib
product/HELP.TXT = Samples | 3 | plain
MANIFEST
(cd "$E2E_WORK" && wine "$DISKTOOL" build set.manifest set --cluster 1 </dev/null \
    >"$E2E_WORK/disktool.log" 2>&1) || e2e_fail "disktool: $(cat "$E2E_WORK/disktool.log")"
! grep -q warning "$E2E_WORK/disktool.log" || e2e_fail "disktool warned: $(cat "$E2E_WORK/disktool.log")"
cp "$SETUP_EXE" "$E2E_WORK/set/DISK01/setup.exe"
ln -sfn "$E2E_WORK/set/DISK01" "$WINEPREFIX/dosdevices/a:"

installed=(TANDRIL/mvktd.exe TANDRIL/SETUP.EXE TANDRIL/README.TXT windows/TANDRIL.INI
           TANDRIL/DATA/SAMPLE.DAT TANDRIL/DATA/DEEP/DEEP.DAT TANDRIL/HELP/HELP.TXT)
shared='C:\windows\system32\TANSHR.DLL'

snapshot before
install=$(e2e_script install <<ROBOT
timeout 60000
start
page "Welcome"
click 1
page "Select Directory" 1001 "C:\\\\TANDRIL"
click 1
page "Select Program Manager Group" 1006 "Morvek Quillon"
type 1006 "$group"
click 1
page "Morvek Tandril Setup" -1 "Morvek Tandril Installation is complete."
click 1
exit 0
ROBOT
)
e2e_robot "$install" 'A:\setup.exe' || e2e_fail "the install did not complete"
for file in "${installed[@]}"; do expect_present "$DRIVE_C/$file"; done
case "$(stat -c %A "$DRIVE_C/TANDRIL/README.TXT")" in
    *w*) e2e_fail "README.TXT was not installed read-only" ;;
esac
expect_present "$SYSTEM_DIR/TANSHR.DLL" "$typed_group_dir/Tandril.lnk"
expect_absent "$GROUP_DIR"
[ "$(shared_count "$shared")" = 1 ] || e2e_fail "install: the count of TANSHR.DLL is not 1"
app_path=$(wine reg query "$APP_PATHS_KEY" /ve 2>/dev/null </dev/null | tr -d '\r' |
    sed -n 's/^ *(Default) *REG_SZ *//p')
[ "$app_path" = 'C:\TANDRIL\mvktd.exe' ] || e2e_fail "install: App Paths entry '$app_path'"
grep -q "^name=\"$group\"" <(tr -d '\r' <"$LOG_FILE") || e2e_fail "install: the log names no group"

remove_product 'C:\TANDRIL\SETUP.EXE'

for file in "${installed[@]:2}"; do expect_absent "$DRIVE_C/$file"; done
expect_absent "$DRIVE_C/TANDRIL/mvktd.exe" "$DRIVE_C/TANDRIL/DATA" "$DRIVE_C/TANDRIL/HELP"
expect_absent "$typed_group_dir/Tandril.lnk" "$GROUP_DIR"
expect_present "$SYSTEM_DIR/TANSHR.DLL" "$LOG_FILE" "$typed_group_dir" "$DRIVE_C/TANDRIL/SETUP.EXE"
[ -z "$(shared_count "$shared")" ] || e2e_fail "the count of TANSHR.DLL was not deleted"
! reg_key_exists "$APP_PATHS_KEY" || e2e_fail "the App Paths key stays"
! reg_key_exists "$UNINSTALL_KEY" || e2e_fail "the Uninstall key stays"
[ "$(reg_value "$ROOT_KEY" Root)" = 'C:\TANDRIL' ] || e2e_fail "the install root is gone"
expect_uninstaller_started 'C:\windows\system32\_virodir.exe /U /PP:C:\TANDRIL\SETUP.ini'

snapshot after
allowed="$E2E_WORK/allowed"
cat >"$allowed" <<ALLOWED
^\+files f [0-9]+ windows/mvktd\.log$
^\+files d [0-9]+ users/[^/]+/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$group$
^\+files f [0-9]+ windows/system32/TANSHR\.DLL$
^\+files f [0-9]+ windows/system32/_virodir\.txt$
^\+files d [0-9]+ TANDRIL$
^\+files f [0-9]+ TANDRIL/SETUP\.EXE$
^\+system \[Software\\\\\\\\Morvek\\\\\\\\Velumin\](\|"Root"="C:\\\\\\\\TANDRIL")?$
^\+system \[Software\\\\\\\\Microsoft\\\\\\\\Windows\\\\\\\\CurrentVersion\\\\\\\\SharedDLLs\]$
ALLOWED
snapshot_diff before after "$allowed"
e2e_log "installed and removed; left: log, install root, group folder, shared file, setup program"
