#!/usr/bin/env bash
# disktool build --sign and check on signed sets, with a certificate made for the test: the
# SETUP.EXE of the set passes osslsigncode verify; check reports it signed and valid, not valid
# without trust in the certificate, and a byte changed after signing as a problem; an unsigned
# setup program is reported as such. The password reaches osslsigncode only as a file name
# (a stand-in osslsigncode on PATH records the arguments), is in no output, and a time stamp is
# asked for only with a server given. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"

# A small but complete 32-bit Windows program: headers and one code section.
python3 - <<'PYTHON'
import struct
dos = b'MZ' + bytes(0x3a) + struct.pack('<I', 0x40)
coff = b'PE\0\0' + struct.pack('<HHIIIHH', 0x14c, 1, 0, 0, 0, 224, 0x0102)
optional = struct.pack('<HBBIIIIII', 0x10b, 0, 0, 0x200, 0, 0, 0x1000, 0x1000, 0x1000)
optional += struct.pack('<IIIHHHHHHIIIIHHIIIIII', 0x400000, 0x1000, 0x200, 4, 0, 0, 0, 4, 0, 0,
                        0x2000, 0x200, 0, 2, 0, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
optional += bytes(16 * 8)
section = b'.text\0\0\0' + struct.pack('<IIIIIIHHI', 0x200, 0x1000, 0x200, 0x200, 0, 0, 0, 0,
                                       0x60000020)
headers = dos + coff + optional + section
open('tiny.exe', 'wb').write(headers + bytes(0x200 - len(headers)) + b'\xc3' * 0x200)
PYTHON
printf 'Secret pass 42\n' > pass.txt
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
    -subj '/CN=Tandril Test Publisher' 2> /dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:pass.txt
printf 'data\n' > data.txt
cat > set.manifest <<'MANIFEST'
[set]
setup = tiny.exe
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[files]
data.txt = Program | 0 | DATA.AR1
MANIFEST

# The stand-in records its arguments, then runs the real osslsigncode.
REAL=$(command -v osslsigncode) || fail "osslsigncode is not installed"
mkdir shim
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> %q/calls.txt\nexec %q "$@"\n' "$WORK" "$REAL" > shim/osslsigncode
chmod +x shim/osslsigncode

PATH="$WORK/shim:$PATH" "$DISKTOOL" build set.manifest signed --sign cert.p12 \
    --sign-password-file pass.txt > build.log 2>&1 || fail "signed build: $(cat build.log)"
grep -qx -- -readpass calls.txt && grep -qx "$WORK/pass.txt" calls.txt ||
    fail "the password file was not handed over: $(cat calls.txt)"
grep -qx sha256 calls.txt || fail "not SHA-256: $(cat calls.txt)"
if grep -q -- '-ts\|-pass$\|Secret' calls.txt; then fail "osslsigncode got: $(cat calls.txt)"; fi
if grep -q Secret build.log; then fail "the password is in the output"; fi
"$REAL" verify -in signed/DISK01/SETUP.EXE -CAfile cert.pem > verify.log 2>&1 ||
    fail "osslsigncode verify: $(cat verify.log)"
cmp -s tiny.exe signed/DISK01/SETUP.EXE && fail "SETUP.EXE was not signed"

# check SET [OPTIONS...]: its output in check.log, its exit code in $status.
check() {
    status=0
    "$DISKTOOL" check "$@" > check.log 2>&1 || status=$?
}
where='SETUP.EXE, diskette 1 (DISK01)'
check signed --ca-file cert.pem
[ $status = 0 ] || fail "signed set: exit $status: $(cat check.log)"
grep -qx "$where: signed by /CN=Tandril Test Publisher, the signature is valid" check.log ||
    fail "signed set: $(cat check.log)"
check signed
[ $status = 1 ] || fail "an untrusted certificate passed: $(cat check.log)"
grep -q "^$where: signed by /CN=Tandril Test Publisher, the signature is NOT valid: .*self-signed" \
    check.log || fail "untrusted: $(cat check.log)"
cp -r signed tampered
chmod u+w tampered/DISK01/SETUP.EXE
printf '\x90' | dd of=tampered/DISK01/SETUP.EXE bs=1 seek=768 conv=notrunc 2> /dev/null
check tampered --ca-file cert.pem
[ $status = 1 ] || fail "a tampered SETUP.EXE passed: $(cat check.log)"
grep -qx "$where: signed.*, the signature is NOT valid: its bytes were changed after signing" \
    check.log || fail "tampered: $(cat check.log)"
"$DISKTOOL" build set.manifest unsigned > /dev/null 2>&1 || fail "unsigned build"
check unsigned
[ $status = 0 ] && grep -qx "$where: not signed" check.log || fail "unsigned: $(cat check.log)"

# A time stamp only with a server; failures say what failed without the password.
: > calls.txt
PATH="$WORK/shim:$PATH" "$DISKTOOL" build set.manifest stamped --sign cert.p12 \
    --sign-password-file pass.txt --timestamp http://127.0.0.1:9/ > stamp.log 2>&1 &&
    fail "a time stamp from a server that is not there"
grep -qx -- -ts calls.txt && grep -qx http://127.0.0.1:9/ calls.txt || fail "no -ts: $(cat calls.txt)"
printf 'wrong\n' > wrong.txt
while IFS='@' read -r options message code; do
    status=0
    # shellcheck disable=SC2086  # the words of the options
    "$DISKTOOL" build set.manifest "out-$code-$RANDOM" $options > fail.log 2>&1 || status=$?
    [ $status = "$code" ] || fail "$options: exit $status: $(cat fail.log)"
    grep -qF -- "$message" fail.log || fail "$options: no '$message' in: $(cat fail.log)"
    if grep -q Secret fail.log; then fail "$options: the password is in the output"; fi
done <<'CASES'
--sign cert.p12 --sign-password-file wrong.txt@osslsigncode cannot sign@1
--sign cert.p12@osslsigncode cannot sign@1
--sign nosuch.p12 --sign-password-file pass.txt@osslsigncode cannot sign@1
--sign-password-file pass.txt@--sign-password-file and --timestamp go with --sign@2
CASES
echo "disktool signing: all checks passed"
