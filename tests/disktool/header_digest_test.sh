#!/usr/bin/env bash
# The digest of each archive's member headers in its profile record: 16 single-byte changes of
# member names in a built set (each leaves a name the setup could install) are each found by
# check, naming the archive, and by test; the unchanged set passes both; a set whose records hold
# no digest (written before it existed) passes as before. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"

mkdir src
for name in ALPHA.TXT BETA.DAT C.INI; do seq 1 500 | sed "s/^/$name /" > "src/$name"; done
head -c 20000 /dev/urandom > src/NOISE.BIN
cat > set.manifest <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[files]
src/ = Program | 0 | DATA.AR1 | auto
MANIFEST
"$DISKTOOL" build set.manifest built --capacity 12000 --cluster 1 > /dev/null 2>&1 || fail "build"
tr -d '\r' < built/DISK01/SETUP.ini | grep -q '^DATA.AR1=.*|h1:[0-9a-f]\{8\}$' ||
    fail "no digest in the record: $(grep AR1 built/DISK01/SETUP.ini)"
"$DISKTOOL" check built > check.log || fail "sound set: $(cat check.log)"
"$DISKTOOL" test built/DISK01/DATA.AR1 > test.log || fail "test of the sound set: $(cat test.log)"

# name|offset in the name|byte: the name's terminating zero is at its length.
while IFS='|' read -r name at byte; do
    rm -rf copy
    cp -r built copy
    chmod -R u+w copy
    python3 - "$name" "$at" "$byte" <<'PY' || fail "cannot change $name at $at"
import glob, sys
name, at, byte = sys.argv[1].encode() + b"\0", int(sys.argv[2]), sys.argv[3].encode()
changed = name[:at] + byte + name[at + 1:]
for path in glob.glob("copy/DISK*/DATA.AR*"):
    data = open(path, "rb").read()
    if data.count(name) == 1:
        open(path, "wb").write(data.replace(name, changed))
        sys.exit(0)
sys.exit(1)
PY
    status=0
    "$DISKTOOL" check copy > check.log 2>&1 || status=$?
    [ $status = 1 ] || fail "$name at $at: check passed: $(cat check.log)"
    grep -q "^DATA.AR1, diskette 1 (DISK01): its member headers give the digest h1:[0-9a-f]*, but its record says h1:" \
        check.log || fail "$name at $at: check: $(cat check.log)"
    status=0
    "$DISKTOOL" test copy/DISK01/DATA.AR1 > test.log 2>&1 || status=$?
    [ $status = 1 ] || fail "$name at $at: test passed: $(cat test.log)"
    grep -q 'Archive file damaged (missing entry header)' test.log || fail "$name at $at: test: $(cat test.log)"
done <<'CASES'
ALPHA.TXT|0|B
ALPHA.TXT|4|B
ALPHA.TXT|5|_
ALPHA.TXT|9|X
BETA.DAT|0|Z
BETA.DAT|3|T
BETA.DAT|4|-
BETA.DAT|7|U
BETA.DAT|8|1
C.INI|0|D
C.INI|1|_
C.INI|4|J
C.INI|5|S
NOISE.BIN|2|U
NOISE.BIN|6|A
NOISE.BIN|9|2
CASES

# Without the digest in the records the same change goes unnoticed, as in sets made before it.
rm -rf old
cp -r built old
chmod -R u+w old
sed -i 's/|h1:[0-9a-f]\{8\}/|/' old/DISK01/SETUP.ini
python3 -c '
import glob
for p in glob.glob("old/DISK*/DATA.AR*"):
    d = open(p, "rb").read()
    if d.count(b"C.INI\0") == 1: open(p, "wb").write(d.replace(b"C.INI\0", b"C.INX\0"))'
"$DISKTOOL" check old > check.log || fail "a set without digests: $(cat check.log)"
"$DISKTOOL" test old/DISK01/DATA.AR1 > test.log || fail "test without digests: $(cat test.log)"
echo "disktool header digest: all checks passed"
