#!/usr/bin/env bash
# Lists the DLLs that Windows programs import and fails on any outside the system's known DLLs: a
# DLL of any other name would also be looked for beside the program (on a diskette, in a download
# folder), where anyone can put one. Programs that are not built yet are skipped (exit code 77 when
# none was there to check).
# Usage: check-imports.sh <program.exe>...
set -u
OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}
# The known DLLs of current Windows (HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs),
# ntdll, and the C runtime that MinGW programs use.
KNOWN="ADVAPI32 CLBCATQ COMBASE COMDLG32 COML2 DIFXAPI GDI32 GDIPLUS IMAGEHLP IMM32 KERNEL32 MSCTF
MSVCRT NORMALIZ NSI NTDLL OLE32 OLEAUT32 PSAPI RPCRT4 SECHOST SETUPAPI SHCORE SHELL32 SHLWAPI USER32
WLDAP32 WOW64 WOW64WIN WS2_32"

checked=0
fail=0
for program in "$@"; do
    if [ ! -f "$program" ]; then
        echo "skipped (not built): $program"
        continue
    fi
    checked=$((checked + 1))
    dlls=$("$OBJDUMP" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
    echo "$(basename "$program") imports: $(echo $dlls)"
    for dll in $dlls; do
        name=$(echo "${dll%.[dD][lL][lL]}" | tr '[:lower:]' '[:upper:]')
        case " $(echo $KNOWN) " in
            *" $name "*) ;;
            *) echo "FAIL: $(basename "$program") imports $dll, which is not a known DLL"; fail=1 ;;
        esac
    done
done
[ "$checked" = 0 ] && exit 77
exit "$fail"
