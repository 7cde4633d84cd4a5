#!/usr/bin/env bash
# An administrator installs once by hand with /SAVEINF, choosing a folder with a blank and an
# existing group; the Uninstall entry then holds every value the list of installed programs
# shows, Wine's uninstaller lists the product and removes it with the entry's command. On a fresh
# prefix a quiet run with /LOADINF gives the same tree, group and entry.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
ENTRY="$CURRENT_VERSION\\Uninstall\\MVK Tandril"
product_file doc/README.TXT 3000 text
product_file data/BIG.DAT 40000 text
# The product's program: any program with a version resource; setup.exe has one (1.0.0.0).
cp "$SETUP_EXE" "$PRODUCT/mvktd.exe"
cp "$SETUP_EXE" "$PRODUCT/SETUP.EXE"
touch -d "2001-02-03 04:05:06 UTC" "$PRODUCT/mvktd.exe" "$PRODUCT/SETUP.EXE"
build_set 4000000 <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
[destinations]
0 = \TANDRIL | -1
1 = DATA | 0
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Tandril | |
[files]
mvktd.exe = Program | 0 | PROGRAM.AR1 | auto
SETUP.EXE = Program | 0 | PROGRAM.AR1 | auto
doc/README.TXT = Program | 0 | PROGRAM.AR1 | zlib
data/BIG.DAT = Program | 1 | PROGRAM.AR1 | zlib
MANIFEST
copy_set_to_folders
SETUP='C:\SETUPSRC\DISK01\setup.exe'
mkdir -p "$(programs_dir)/Morvek Tools"  # an existing group

record=$(e2e_script record <<'ROBOT'
timeout 60000
start /SAVEINF:C:\answers.ini
page "Welcome"
click 1
page "Select Directory"
type 1001 "C:\APPS\MORVEK TANDRIL"
click 1
page "Select Program Manager Group" 1006 "Morvek Quillon"
select 1007 "Morvek Tools"
click 1
page "Morvek Tandril Setup" -1 "Morvek Tandril Installation is complete."
click 1
exit 0
ROBOT
)
e2e_robot "$record" "$SETUP" || e2e_fail "the recorded install did not complete"
[ "$(tr -d '\r' <"$DRIVE_C/answers.ini")" = $'[answers]\nfolder=C:\\APPS\\MORVEK TANDRIL\\\ngroup=Morvek Tools\ninstall type=2' ] ||
    e2e_fail "answer file: $(cat "$DRIVE_C/answers.ini")"

# state NAME: the installed tree (sizes and times), the group's items, the log's tables and the
# entry's values but the date, for comparing two installs.
state() {
    {
        (cd "$DRIVE_C/APPS/MORVEK TANDRIL" && find . -type f -printf '%p %s %T@\n' | sort)
        ls "$(programs_dir)/Morvek Tools"
        tr -d '\r' <"$LOG_FILE" | grep -v '^$'
        wine reg query "$ENTRY" </dev/null 2>/dev/null | tr -d '\r' | grep -v InstallDate | sort
    } >"$E2E_WORK/$1.state"
}
check_entry() {
    local expected name
    while IFS='|' read -r name expected; do
        [ "$(reg_value "$ENTRY" "$name")" = "$expected" ] ||
            e2e_fail "$1: $name is '$(reg_value "$ENTRY" "$name")', not '$expected'"
    done <<'VALUES'
DisplayName|MVK Tandril
UninstallString|"C:\APPS\MORVEK TANDRIL\setup.exe" /U
QuietUninstallString|"C:\APPS\MORVEK TANDRIL\setup.exe" /U /Q
DisplayVersion|1.0.0.0
Publisher|Morvek
InstallLocation|C:\APPS\MORVEK TANDRIL
DisplayIcon|C:\APPS\MORVEK TANDRIL\mvktd.exe
NoModify|0x1
NoRepair|
VALUES
    local kib=$(( ($(stat -c %s "$PRODUCT/mvktd.exe") * 2 + 3000 + 40000 + 1023) / 1024 ))
    [ "$(reg_value "$ENTRY" EstimatedSize)" = "$(printf '0x%x' "$kib")" ] ||
        e2e_fail "$1: EstimatedSize is $(reg_value "$ENTRY" EstimatedSize), not $kib KiB"
    [ "$(reg_value "$ENTRY" InstallDate)" = "$(date +%Y%m%d)" ] ||
        e2e_fail "$1: InstallDate is $(reg_value "$ENTRY" InstallDate)"
}
check_entry "the recorded install"
[ -f "$(programs_dir)/Morvek Tools/Tandril.lnk" ] || e2e_fail "no program item in the existing group"
state recorded
wine uninstaller --list </dev/null 2>/dev/null | tr -d '\r' | grep -q 'MVK Tandril' ||
    e2e_fail "Wine's uninstaller does not list the product"

# Wine's uninstaller runs the entry's command and waits for it; the robot takes over the removal.
wine uninstaller --remove 'MVK Tandril' </dev/null >"$E2E_WORK/uninstaller.log" 2>&1 &
uninstaller=$!
removal=$(e2e_script removal <<'ROBOT'
timeout 60000
attach "Removing Morvek Tandril"
click 1
page "Morvek Tandril Setup" -1 "*has been removed from your computer.*"
click 1
exit 0
ROBOT
)
e2e_robot "$removal" "$SETUP" || e2e_fail "the removal through Wine's uninstaller did not complete"
wait "$uninstaller" || true
! reg_key_exists "$ENTRY" || e2e_fail "the removal left the Uninstall entry"
expect_absent "$DRIVE_C/APPS/MORVEK TANDRIL/mvktd.exe" "$DRIVE_C/APPS/MORVEK TANDRIL/DATA"

# A fresh prefix, the same set and answer file: a quiet run that loads the answers.
wineserver -k >/dev/null 2>&1 || true
answers=$(cat "$DRIVE_C/answers.ini")
export TANDRIL_TEMPLATE_PREFIX="${TANDRIL_TEMPLATE_PREFIX:-${E2E_BASE_PREFIX:-}}"
wine_clone_prefix "$E2E_WORK/fresh" || e2e_fail "cannot copy the Wine prefix"
cp "$STAND_IN" "$WINEPREFIX/drive_c/windows/system32/_virodir.exe"
wineserver -p >/dev/null 2>&1 </dev/null
source "$(dirname "$0")/../install_lib.sh"
copy_set_to_folders
mkdir -p "$(programs_dir)/Morvek Tools"
printf '%s' "$answers" >"$DRIVE_C/answers.ini"
quiet_run replay "$SETUP" 0 60000 '/Q /LOADINF:C:\answers.ini' || e2e_fail "the quiet run with the answers did not complete"
check_entry "the replayed install"
state replayed
diff "$E2E_WORK/recorded.state" "$E2E_WORK/replayed.state" >&2 || e2e_fail "the replayed install differs"
e2e_log "passed"
