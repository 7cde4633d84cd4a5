#!/usr/bin/env bash
# A product folder three levels deep, built from one folder line of the manifest with a signed
# setup program (native disktool --sign, a certificate made for the test): check finds the
# signature valid, disktool.exe builds the same set from the same manifest, the batch install
# puts every file into its subfolder, and the removal through the Uninstall entry takes every
# file and folder away again, leaving what a removal keeps by design.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"
: "${DISKTOOL:?DISKTOOL must name disktool.exe}"
if [ ! -x "${NATIVE_DISKTOOL:-}" ]; then
    e2e_log "skipped: no native disktool at '${NATIVE_DISKTOOL:-}'"
    exit 77
fi

product="$E2E_WORK/product"
files=(mvktd.exe README.TXT bin/TOOLS.DLL docs/INDEX.TXT docs/guide/INTRO.TXT
       docs/guide/pictures/PAGE1.BMP docs/guide/pictures/PAGE2.BMP)
for file in "${files[@]}"; do
    mkdir -p "$product/$(dirname "$file")"
    printf 'Tandril folder round trip: %s\r\n' "$file" >"$product/$file"
done
cp "$SETUP_EXE" "$product/SETUP.EXE"  # installed too: the Uninstall entry starts it
files+=(SETUP.EXE)
cat >"$E2E_WORK/set.manifest" <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The Tandril program | 1 | 1 | 1
[targets]
mvktd.exe = 0 | -1 | 0 | Tandril | |
[files]
product/ = Program | 0 | PROGRAM.AR1 | auto
MANIFEST
cd "$E2E_WORK"
printf 'round trip pass\n' >pass.txt
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
    -subj '/CN=Tandril Test Publisher' 2>/dev/null || e2e_fail "no test certificate"
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:pass.txt ||
    e2e_fail "no PKCS#12 file"
"$NATIVE_DISKTOOL" build set.manifest set --setup "$SETUP_EXE" --sign cert.p12 \
    --sign-password-file pass.txt >disktool.log 2>&1 || e2e_fail "disktool: $(cat disktool.log)"
! grep -q warning disktool.log || e2e_fail "disktool warned: $(cat disktool.log)"
"$NATIVE_DISKTOOL" check set --ca-file cert.pem >check.log 2>&1 || e2e_fail "check: $(cat check.log)"
grep -q 'SETUP.EXE, diskette 1 (DISK01): signed by .*, the signature is valid' check.log ||
    e2e_fail "check: $(cat check.log)"
# The Windows disktool expands the folder line into the same set (the setup program aside).
wine "$DISKTOOL" build set.manifest set-exe </dev/null >disktool-exe.log 2>&1 ||
    e2e_fail "disktool.exe: $(cat disktool-exe.log)"
diff -r -x SETUP.EXE set set-exe >/dev/null || e2e_fail "disktool.exe built another set"
ln -sfn "$E2E_WORK/set/DISK01" "$WINEPREFIX/dosdevices/a:"

snapshot before
install=$(e2e_script install <<'ROBOT'
timeout 60000
start /B
absent "Insert Diskette" 1026 "*" 3000
exit 0
ROBOT
)
e2e_robot "$install" 'A:\SETUP.EXE' || e2e_fail "the signed install did not complete"
for file in "${files[@]}"; do
    cmp -s "$product/$file" "$DRIVE_C/TANDRIL/$file" || e2e_fail "not installed: TANDRIL/$file"
done

remove_product 'C:\TANDRIL\SETUP.EXE'

for file in "${files[@]}"; do
    [ "$file" = SETUP.EXE ] || expect_absent "$DRIVE_C/TANDRIL/$file"
done
expect_absent "$DRIVE_C/TANDRIL/bin" "$DRIVE_C/TANDRIL/docs"
expect_present "$DRIVE_C/TANDRIL/SETUP.EXE" "$LOG_FILE"
! reg_key_exists "$UNINSTALL_KEY" || e2e_fail "the Uninstall key stays"

snapshot after
allowed="$E2E_WORK/allowed"
cat >"$allowed" <<'ALLOWED'
^\+files f [0-9]+ windows/mvktd\.log$
^\+files d [0-9]+ users/[^/]+/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Morvek Quillon$
^\+files f [0-9]+ windows/system32/_virodir\.txt$
^\+files d [0-9]+ TANDRIL$
^\+files f [0-9]+ TANDRIL/SETUP\.EXE$
^\+system \[Software\\\\Morvek\\\\Velumin\](\|"Root"="C:\\\\TANDRIL")?$
ALLOWED
snapshot_diff before after "$allowed"
e2e_log "installed a signed set built from one folder line and removed every file and folder"
