#!/usr/bin/env bash
# disktool end to end: builds a diskette set whose archive spans three diskettes, then lists,
# tests and extracts it, and checks that a damaged or incomplete copy fails. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$1
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir src
head -c 10000 /dev/urandom > src/noise.bin
seq 1 3000 > src/numbers.txt
: > src/empty.txt
printf 'read me\n' > src/readme.txt
seq 1 100 | sed 's/^/line /' > src/lines.txt
touch -d '2001-02-03 04:05:06 UTC' src/numbers.txt
touch -d '1999-12-31 23:59:58 UTC' src/noise.bin
chmod 444 src/numbers.txt

cat > set.manifest <<'MANIFEST'
; A tiny set: 4096-byte diskettes.
[set]
capacity = 4096
cluster = 1

[diskettes]
1 = Tandril Disk 1
2 = Tandril Disk 2

[destinations]
0 = \TANDRIL | -1
1 = DATA | 0

[groups]
Program = Program files | The program | 1 | 1 | 1

[targets]
numbers.txt = 0 | -1 | 0 | Numbers

[files]
src/noise.bin   = Program | 1 | DATA.AR1 | stored
src/numbers.txt = Program | 0 | DATA.AR1 | zlib
src/empty.txt   = Program | 0 | DATA.AR1 | auto
src/lines.txt   = Program | 0 | DATA.AR1 | lh5
src/readme.txt  = Program | -1 | plain
MANIFEST

"$DISKTOOL" build set.manifest out > build.log 2> build.err || fail "build: $(cat build.log build.err)"
# The set installs neither the setup program nor mvktd.exe into destination 0: the build says which
# entries the install will not write.
grep -q 'warning: no file installs SETUP.EXE into destination 0: the install will not write the Uninstall entry' build.err ||
    fail "no Uninstall warning: $(cat build.err)"
grep -q 'warning: no file installs mvktd.exe into destination 0: the install will not write the App Paths entry' build.err ||
    fail "no App Paths warning: $(cat build.err)"
for part in DISK01/DATA.AR1 DISK02/DATA.AR2 DISK03/DATA.AR3 DISK01/SETUP.ini; do
    [ -f "out/$part" ] || fail "missing $part"
done
[ ! -e out/DISK01/DATA.AR2 ] || fail "a second part on the first diskette"
for part in out/DISK0*/DATA.AR*; do
    [ "$(head -c 4 "$part")" = mflh ] || fail "$part has no archive header"
    [ "$(stat -c %s "$part")" -le 4096 ] || fail "$part is larger than a diskette"
done
# The archive continues: its diskette number is written negative.
grep -q '^DATA.AR1=[0-9]*|1|4|-1|0|' out/DISK01/SETUP.ini || fail "archive record: $(cat out/DISK01/SETUP.ini)"
grep -q '^readme.txt=8|0|1|[0-9]*|-1|' out/DISK01/SETUP.ini || fail "plain record"
grep -q '^0=\\TANDRIL|-1|' out/DISK01/SETUP.ini || fail "destination record"

"$DISKTOOL" list out/DISK01/DATA.AR1 > list.log || fail "list: $(cat list.log)"
grep -q 'noise.bin .* 10000 .*stored .* 1 .*1999-12-31 23:59:58' list.log || fail "list: $(cat list.log)"
grep -q 'numbers.txt .*zlib .*R--A 2001-02-03 04:05:06' list.log || fail "list: $(cat list.log)"
grep -q 'empty.txt .* 0 *0 stored ' list.log || fail "list: $(cat list.log)"
grep -q 'lines.txt .*lzh ' list.log || fail "list: $(cat list.log)"

"$DISKTOOL" test out/DISK01/DATA.AR1 > test.log || fail "test: $(cat test.log)"
[ "$(grep -c '^OK' test.log)" = 4 ] || fail "test: $(cat test.log)"

"$DISKTOOL" extract out/DISK01/DATA.AR1 got > extract.log || fail "extract: $(cat extract.log)"
for f in noise.bin numbers.txt empty.txt lines.txt; do
    cmp "src/$f" "got/$f" || fail "$f differs"
    [ "$(stat -c %Y "src/$f")" = "$(stat -c %Y "got/$f")" ] || fail "$f time stamp"
done
[ "$(stat -c %A got/numbers.txt | cut -c3)" = - ] || fail "numbers.txt lost its read-only attribute"
disk=$(sed -n 's/^readme.txt=8|0|1|\([0-9]*\)|.*/\1/p' out/DISK01/SETUP.ini)
copy=$(printf 'out/DISK%02d/readme.txt' "$disk")
[ -f "$copy" ] || fail "readme.txt is not on diskette $disk"
[ "$(stat -c %Y "$copy")" = "$(stat -c %Y src/readme.txt)" ] || fail "plain file time"

# One byte of the stored member damaged on the second diskette: the CRC text, non-zero exit.
cp -r out damaged
chmod -R u+w damaged
# The byte is inverted, so that the damage never writes the value that was already there.
byte=$(od -An -tu1 -j100 -N1 damaged/DISK02/DATA.AR2 | tr -d ' ')
printf "\\$(printf '%03o' $((255 - byte)))" |
    dd of=damaged/DISK02/DATA.AR2 bs=1 seek=100 conv=notrunc 2>/dev/null
if "$DISKTOOL" test damaged/DISK01/DATA.AR1 > damaged.log 2>&1; then fail "damaged set passed"; fi
grep -q 'noise.bin: Archive file damaged (CRC Mismatch)' damaged.log || fail "$(cat damaged.log)"

# The third diskette missing: the member is cut short.
cp -r out incomplete
rm -rf incomplete/DISK03
if "$DISKTOOL" test incomplete/DISK01/DATA.AR1 > incomplete.log 2>&1; then fail "incomplete set passed"; fi
grep -q 'noise.bin: End of file.' incomplete.log || fail "$(cat incomplete.log)"

# Cuts that the parts show without the profile: inside the first member header, and bytes after
# the last member short of a header (on the last diskette, named with the host's separators).
cp -r out cut
chmod -R u+w cut
truncate -s 100 cut/DISK01/DATA.AR1
if "$DISKTOOL" test cut/DISK01/DATA.AR1 > cut.log 2>&1; then fail "cut header passed"; fi
grep -q "^disktool test: $WORK/cut/DISK01/DATA.AR1: 92 bytes after the last member are not a whole member header" cut.log ||
    fail "$(cat cut.log)"
cp out/DISK01/DATA.AR1 cut/DISK01/DATA.AR1
last=$(find cut -name 'DATA.AR*' | sort | tail -n 1)
printf '0123456789abcdefg' >> "$last"
if "$DISKTOOL" test cut/DISK01/DATA.AR1 > trailing.log 2>&1; then fail "trailing bytes passed"; fi
grep -q "^disktool test: $WORK/$last: 17 bytes after the last member" trailing.log ||
    fail "$(cat trailing.log)"
[ "$(grep -c '^OK' trailing.log)" = 4 ] || fail "members before the trailing bytes: $(cat trailing.log)"

# A member name with bytes that do not print is shown escaped.
printf 'x' > "$(printf 'src/bell\aname.txt')"
printf '[destinations]\n0 = \\X\n[groups]\nP = a | b\n[files]\n%s = P | 0 | N.AR1\n' \
    "$(printf 'src/bell\aname.txt')" > names.manifest
"$DISKTOOL" build names.manifest names > /dev/null 2>&1 || fail "names build"
"$DISKTOOL" list names/DISK01/N.AR1 > names.log || fail "list: $(cat names.log)"
grep -q '^bell\\x07name.txt ' names.log || fail "name not escaped: $(cat -v names.log)"

# Not an archive; a broken manifest.
if "$DISKTOOL" list out/DISK01/SETUP.ini > notarchive.log 2>&1; then fail "profile listed"; fi
grep -q 'File is not an archive file.' notarchive.log || fail "$(cat notarchive.log)"
printf '[destinations]\n0 = \\X\n[files]\nsrc/noise.bin = Nobody | 0 | X.AR1\n' > bad.manifest
if "$DISKTOOL" build bad.manifest out2 > bad.log 2>&1; then fail "bad manifest built"; fi
grep -q 'line 4: unknown group Nobody' bad.log || fail "$(cat bad.log)"
# Warnings by what destination 0 gets (names as the file system compares them).
mkdir -p entries/sub
: > entries/MVKTD.EXE
: > entries/setup.exe
: > entries/sub/mvktd.exe
warnings() {
    printf '[destinations]\n0 = \\X\n1 = SUB | 0\n[groups]\nP = a | b\n[files]\n%s\n' "$1" > entries.manifest
    rm -rf entries.out
    "$DISKTOOL" build entries.manifest entries.out > /dev/null 2> entries.err || fail "build: $(cat entries.err)"
    grep -o 'the install will not write the [A-Za-z ]* entry' entries.err | sed 's/.*write the //' | tr '\n' ';'
}
[ "$(warnings 'entries/MVKTD.EXE = P | 0 | E.AR1
entries/setup.exe = P | 0 | E.AR1')" = "" ] || fail "warned with both installed: $(cat entries.err)"
[ "$(warnings 'entries/sub/mvktd.exe = P | 1 | E.AR1
entries/setup.exe = P | 0 | E.AR1')" = "App Paths entry;" ] || fail "executable elsewhere: $(cat entries.err)"
[ "$(warnings 'entries/MVKTD.EXE = P | 0 | E.AR1')" = "Uninstall entry;" ] ||
    fail "no setup program: $(cat entries.err)"
# A file whose name is a device's is refused by the build.
printf 'x' > src/nul.txt
printf '[destinations]\n0 = \\X\n[groups]\nP = a | b\n[files]\nsrc/nul.txt = P | 0 | D.AR1\n' > device.manifest
if "$DISKTOOL" build device.manifest device > device.log 2>&1; then fail "a device name was built"; fi
grep -q 'cannot use the name of .*nul.txt as a member name' device.log || fail "$(cat device.log)"
# Members are packed in parallel: builds with one worker, with eight and with the default give the
# same bytes, and what they hold extracts to the sources. Random files fall back to stored under
# auto; the level changes the zlib bytes and is taken from the manifest or the command line.
mkdir -p many
for i in $(seq 1 40); do
    if [ $((i % 3)) = 0 ]; then head -c $((i * 997)) /dev/urandom > many/f$i.bin
    else seq $i $((i * 300)) > many/f$i.bin; fi
done
{
    printf '[set]\ncapacity = 200000\ncluster = 1\n[destinations]\n0 = \\X | -1\n[groups]\nP = a | b\n[files]\n'
    for i in $(seq 1 40); do printf 'many/f%s.bin = P | 0 | M.AR1 | auto\n' "$i"; done
} > many.manifest
"$DISKTOOL" build many.manifest many1 --jobs 1 > /dev/null 2>&1 || fail "build with one worker"
"$DISKTOOL" build many.manifest many8 --jobs 8 > /dev/null 2>&1 || fail "build with eight workers"
"$DISKTOOL" build many.manifest manyd > /dev/null 2>&1 || fail "build with the default workers"
diff -r many1 many8 > /dev/null || fail "one and eight workers built different sets"
diff -r many1 manyd > /dev/null || fail "two builds of one manifest differ"
[ -z "$(find many1 -name '~spool*')" ] || fail "a spool file was left in the set"
[ -f many1/DISK02/M.AR2 ] || fail "the set does not span diskettes"
"$DISKTOOL" extract many1/DISK01/M.AR1 many.got > /dev/null || fail "extract the parallel build"
diff -r many many.got > /dev/null || fail "the parallel build does not extract to its sources"
"$DISKTOOL" list many1/DISK01/M.AR1 > many.list
grep -q 'f3.bin .*stored' many.list || fail "random bytes not stored under auto: $(cat many.list)"
grep -qE 'f4.bin .*(zlib|lzh)' many.list || fail "text not compressed under auto: $(cat many.list)"
# The level, on the same files as zlib members (auto may keep them as lh5).
sed 's/| auto$/| zlib/' many.manifest > zlib.manifest
"$DISKTOOL" build zlib.manifest manyz > /dev/null 2>&1 || fail "build with zlib"
"$DISKTOOL" build zlib.manifest many9 --level 9 > /dev/null 2>&1 || fail "build at level 9"
sed 's/^cluster = 1$/cluster = 1\nlevel = 1/' zlib.manifest > level1.manifest
"$DISKTOOL" build level1.manifest many1L > /dev/null 2>&1 || fail "build at level 1"
! diff -r manyz many1L > /dev/null || fail "level 1 from the manifest changed nothing"
! diff -r manyz many9 > /dev/null || fail "--level 9 changed nothing"
if "$DISKTOOL" build many.manifest bad.level --level 10 > /dev/null 2>&1; then fail "level 10 accepted"; fi
echo "disktool set: all checks passed"
