#!/usr/bin/env bash
# disktool build --images and check on images: the default capacity is the free space of a
# formatted 1.44 MB image; the images hold the diskette folders' files (mdir lists them with their
# sizes, mcopy reads back the same bytes) under the diskettes' labels cut to 11 characters, in
# upper case, and fsck.fat finds each clean; a full
# diskette fits its image; check reads a set of images back and finds the damage in one.
# Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"
free_bytes() { mdir -i "$1" ::/ | sed -n 's/ bytes free//p' | tr -d ' '; }

mformat -C -f 1440 -i empty.img ::
empty_free=$(free_bytes empty.img)

mkdir src
head -c 2000000 /dev/urandom > src/noise.bin  # stored: fills diskette 1 and goes on
seq 1 20000 > src/numbers.txt
head -c 1000000 /dev/urandom > src/more.bin  # begins on diskette 2 and goes on to 3
printf 'read me\n' > src/readme.txt
touch -d '2001-02-03 04:05:06' src/readme.txt
cat > set.manifest <<'MANIFEST'
[diskettes]
1 = Tandril Disk 1 - Setup
3 = Third
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[files]
src/noise.bin   = Program | 0 | DATA.AR1 | stored
src/numbers.txt = Program | 0 | DATA.AR1 | zlib
src/readme.txt  = Program | 0 | plain
src/more.bin    = Program | 0 | MORE.AR1 | stored
MANIFEST
"$DISKTOOL" build set.manifest out --images > build.log 2>&1 || fail "build: $(cat build.log)"
grep -q "^3 diskettes of $empty_free bytes" build.log ||
    fail "the default capacity is not the $empty_free bytes free on a formatted image: $(cat build.log)"

for n in 01 02 03; do
    image=out/DISK$n.IMG
    [ "$(stat -c %s "$image")" = 1474560 ] || fail "$image is not 1474560 bytes"
    # The same names as the folder, each with its size.
    [ "$(mdir -b -i "$image" ::/ | sed 's|^::/||' | sort)" = "$(ls "out/DISK$n" | sort)" ] ||
        fail "$image lists $(mdir -b -i "$image" ::/) instead of $(ls "out/DISK$n")"
    for file in out/DISK$n/*; do
        size=$(stat -c %s "$file")
        mdir -i "$image" "::/$(basename "$file")" | grep -q " $size " ||
            fail "$image: $(basename "$file") is not listed with $size bytes"
    done
    mkdir "back$n"
    mcopy -m -n -i "$image" '::/*' "back$n/"
    diff -r "out/DISK$n" "back$n" || fail "$image does not read back the same bytes"
    # An independent checker finds the file system clean: labels in mixed case (or none) are
    # written the same, in upper case, to the boot sector and the root directory.
    fsck.fat -n "$image" > fsck.log 2>&1 || fail "fsck.fat -n $image: $(cat fsck.log)"
done
[ "$(stat -c %Y back0*/readme.txt)" = "$(stat -c %Y src/readme.txt)" ] ||
    fail "readme.txt lost its time stamp"
[ "$(mlabel -s -i out/DISK01.IMG ::)" = " Volume label is TANDRIL DIS" ] ||
    fail "label of diskette 1: $(mlabel -s -i out/DISK01.IMG ::)"
[ "$(mlabel -s -i out/DISK02.IMG ::)" = " Volume has no label" ] ||
    fail "label of diskette 2: $(mlabel -s -i out/DISK02.IMG ::)"
[ "$(mlabel -s -i out/DISK03.IMG ::)" = " Volume label is THIRD      " ] ||
    fail "label of diskette 3: $(mlabel -s -i out/DISK03.IMG ::)"
# Diskette 1 is full (its archive part runs to the last cluster) and still fits its image.
[ "$(free_bytes out/DISK01.IMG)" -lt 512 ] || fail "diskette 1 is not full: $(free_bytes out/DISK01.IMG) bytes free"

# check reads the images back: sound; a folder of images alone too.
"$DISKTOOL" check out --images > check.log || fail "check --images: $(cat check.log)"
grep -q '^disktool check: the set is sound (3 diskettes, 3 files, 3 archive members' check.log ||
    fail "check --images: $(cat check.log)"
mkdir images
cp out/*.IMG images/
"$DISKTOOL" check images > check.log || fail "check of a folder of images: $(cat check.log)"
# One byte of the stored member damaged inside the second image, and an image cut short.
mcopy -n -i images/DISK02.IMG ::/DATA.AR2 part
# The byte is flipped, not overwritten: the member is random and may already hold any value.
byte=$(od -An -tu1 -j5000 -N1 part)
printf "\\$(printf '%03o' $((255 - byte)))" | dd of=part bs=1 seek=5000 conv=notrunc 2>/dev/null
mcopy -o -i images/DISK02.IMG part ::/DATA.AR2
truncate -s 1000000 images/DISK03.IMG
if "$DISKTOOL" check images > check.log; then fail "damaged images passed: $(cat check.log)"; fi
grep -qF 'diskette 2 (DISK02.IMG): noise.bin: Archive file damaged (CRC Mismatch)' check.log ||
    fail "damaged image: $(cat check.log)"
grep -qF 'DISK03.IMG: 1000000 bytes, not the 1474560 of a 1.44 MB diskette' check.log ||
    fail "short image: $(cat check.log)"

# Without mtools the build says what it could not run.
if PATH=/nonexistent "$DISKTOOL" build set.manifest out2 --images > nomtools.log 2>&1; then
    fail "built images without mtools"
fi
grep -q 'DISK01.IMG: cannot run mformat (is mtools installed?)' nomtools.log || fail "$(cat nomtools.log)"
echo "disktool images: all checks passed"
