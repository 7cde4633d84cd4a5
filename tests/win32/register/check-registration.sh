#!/usr/bin/env bash
# Runs the registration of C:\APPS\TOOL\ (holding mvktd.exe and the setup program SETUP.EXE) through
# register_probe and checks the entries from outside with Wine's reg.exe; then the removal, which
# leaves "Root".
# Usage: check-registration.sh <register_probe.exe>
set -u
probe=$1
fail=0

APP='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\mvktd.exe'
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MVK Tandril'
ROOT='HKLM\SOFTWARE\Morvek\Velumin'

# value KEY NAME: the REG_SZ data of a value ("" for the default value), or nothing.
value() {
    local selector=(/v "$2")
    [ -z "$2" ] && selector=(/ve)
    wine reg query "$1" "${selector[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^.*REG_SZ    //p'
}
expect() {
    local got
    got=$(value "$1" "$2")
    if [ "$got" != "$3" ]; then
        echo "FAIL: $1 [$2]: expected '$3', got '$got'"
        fail=1
    fi
}
expect_no_key() {
    if wine reg query "$1" >/dev/null 2>&1; then
        echo "FAIL: $1 still exists"
        fail=1
    fi
}

tool=$(winepath -u 'C:\APPS\TOOL' 2>/dev/null)
[ -n "$tool" ] || { echo "FAIL: no path for C:\APPS\TOOL"; exit 1; }
made_tool=0
[ -d "$tool" ] || made_tool=1
mkdir -p "$tool" && touch "$tool/mvktd.exe" "$tool/SETUP.EXE"

wine "$probe" clean
wine "$probe" unregister 'C:\APPS\TOOL\'
wine "$probe" register 'C:\APPS\TOOL\' SETUP.EXE || { echo "FAIL: probe register"; exit 1; }
expect "$APP" "" 'C:\APPS\TOOL\mvktd.exe'
expect "$APP" Path 'C:\APPS\TOOL'
expect "$UNINSTALL" UninstallString 'C:\APPS\TOOL\SETUP.EXE /U'
expect "$UNINSTALL" DisplayName 'MVK Tandril'
expect "$ROOT" Root 'C:\APPS\TOOL'

wine "$probe" unregister 'C:\APPS\TOOL\' || { echo "FAIL: probe unregister"; exit 1; }
expect_no_key "$APP"
expect_no_key "$UNINSTALL"
expect "$ROOT" Root 'C:\APPS\TOOL'

wine "$probe" clean
expect_no_key "$ROOT"
rm -f "$tool/mvktd.exe" "$tool/SETUP.EXE"
[ "$made_tool" = 1 ] && rmdir "$tool" "$(dirname "$tool")" 2>/dev/null
[ "$fail" = 0 ] && echo "registration entries as expected"
exit "$fail"
