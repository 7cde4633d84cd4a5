#!/usr/bin/env bash
# disktool check: a set built by disktool and a set written by hand are sound (exit 0, summary);
# each damaged copy in the table fails (exit 1) with the line that names its problem.
# Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "$0")/test_lib.sh"

mkdir src
head -c 10000 /dev/urandom > src/noise.bin
seq 1 3000 > src/numbers.txt
: > src/empty.txt
printf 'read me\n' > src/readme.txt
cat > set.manifest <<'MANIFEST'
[set]
capacity = 4096
cluster = 1
[diskettes]
1 = Tandril Disk 1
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
src/readme.txt  = Program | -1 | plain
MANIFEST
"$DISKTOOL" build set.manifest built > /dev/null 2>&1 || fail "build"
python3 "$HERE/make_hand_set.py" hand

# check SET [OPTIONS...]: runs the check; its output in check.log, its exit code in $status.
check() {
    status=0
    "$DISKTOOL" check "$@" > check.log 2>&1 || status=$?
}
for set in built hand; do
    check $set --capacity 4096 --cluster 1
    [ $status = 0 ] || fail "$set: exit $status: $(cat check.log)"
    grep -q '^disktool check: the set is sound ([0-9]* diskettes, 2 files, 3 archive members' check.log ||
        fail "$set: summary: $(cat check.log)"
    [ "$(wc -l < check.log)" = 1 ] || fail "$set: more than the summary: $(cat check.log)"
done
# A one-folder copy of a set (every diskette's files side by side) is sound too.
mkdir flat
cp built/DISK*/* flat/
check flat
[ $status = 0 ] || fail "one folder: $(cat check.log)"

# flip FILE OFFSET: inverts one byte.
flip() {
    local byte
    byte=$(od -An -tu1 -j"$2" -N1 "$1" | tr -d ' ')
    printf "\\$(printf '%03o' $((255 - byte)))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}
# rename_member OLD NEW: a member name patched in its header, in whichever part holds it (NEW has
# the length of OLD).
rename_member() { python3 -c '
import glob, sys
old, new = (a.encode() + b"\0" for a in sys.argv[1:3])
for path in glob.glob("DISK*/DATA.AR*"):
    data = open(path, "rb").read()
    if data.count(old) == 1:
        open(path, "wb").write(data.replace(old, new))
        sys.exit(0)
sys.exit(1)' "$@"; }
profile=DISK01/SETUP.ini
archive_record=$(grep '^DATA.AR1=' built/$profile)
readme_disk=$(sed -n 's/^readme.txt=8|0|1|\([0-9]*\)|.*/\1/p' built/$profile)
readme=$(printf 'DISK%02d/readme.txt' "$readme_disk")

# name ## damage (run inside the copy) ## the line check must print
cases=(
"missing part ## rm DISK02/DATA.AR2 ## DATA.AR2, diskette 2 (DISK02): File not found."
"part on the wrong diskette ## mv DISK03/DATA.AR3 DISK04/ ## DATA.AR3, diskette 3 (DISK03): not on this diskette but on diskette 4 (DISK04)"
"bad CRC ## flip DISK02/DATA.AR2 100 ## noise.bin: Archive file damaged (CRC Mismatch)"
"truncated plain file ## truncate -s 5 $readme ## readme.txt, diskette $readme_disk (DISK0$readme_disk): 5 bytes, but its record says 8"
"size that does not match ## sed -i 's/^DATA.AR1=[0-9]*|/DATA.AR1=100|/' $profile ## DATA.AR1, diskette 1 (DISK01): its members expand to"
"member count that does not match ## sed -i 's/^\(DATA.AR1=[0-9]*|1|\)3|/\14|/' $profile ## DATA.AR1, diskette 1 (DISK01): holds 3 members, but its record says 4"
"target nobody installs ## sed -i 's/^numbers.txt=/ghost.exe=0|-1|0|Ghost|||\nnumbers.txt=/' $profile ## target ghost.exe: no group installs a file called ghost.exe"
"unsafe member name ## rename_member empty.txt c:pty.txt ## c:pty.txt: the name cannot be installed safely: Invalid path."
"damaged member name ## rename_member empty.txt \$'e\\x07pty.txt' ## DATA.AR5, diskette 5 (DISK05): e\\x07pty.txt: the name cannot be a Windows file name"
"diskette over capacity ## head -c 1457000 /dev/zero > DISK02/EXTRA.BIN ## DISK02, diskette 2 (DISK02): its files take 1461248 bytes, more than the 1457664 a diskette holds"
"empty key ## sed -i 's/^readme.txt=/=stray|0|1|1|0|\nreadme.txt=/' $profile ## in [Program] has an empty key (it begins with '=')"
"two files of one name in one folder ## cp $readme DISK0$readme_disk/NUMBERS.TXT; sed -i 's/^readme.txt=/NUMBERS.TXT=8|0|1|$readme_disk|0|\nreadme.txt=/' $profile ## NUMBERS.TXT, diskette $readme_disk (DISK0$readme_disk): installs NUMBERS.TXT into destination 0, where DATA.AR3 (numbers.txt) puts a file of that name too"
"destination that climbs out ## sed -i 's/^1=DATA|0|/1=..\\\\..\\\\DATA|0|/' $profile ## SETUP.ini, diskette 1 (DISK01): Incomplete or missing profile. (destination 1: ..\\..\\DATA)"
"destination on another drive ## sed -i 's/^1=DATA|0|/1=D:\\\\DATA|0|/' $profile ## Incomplete or missing profile. (destination 1: D:\\DATA)"
"destinations that do not resolve ## sed -i 's/^1=DATA|0|/1=DATA|7|/' $profile ## SETUP.ini: Incomplete or missing profile. (destination 1: DATA) (destinations that do not resolve: 1)"
"archive without its continues sign ## sed -i 's/^\(DATA.AR1=[0-9]*|1|3|\)-1|/\11|/' $profile ## DATA.AR1, diskette 1 (DISK01): continues on diskette 2, but its record does not say so"
"no profile ## rm $profile ## no SETUP.ini in"
)
for row in "${cases[@]}"; do
    name=${row%% ## *}
    rest=${row#* ## }
    damage=${rest%% ## *}
    expected=${rest#* ## }
    rm -rf copy
    cp -r built copy
    chmod -R u+w copy
    (cd copy && eval "$damage") || fail "$name: the damage failed"
    check copy
    [ $status = 1 ] || fail "$name: exit $status: $(cat check.log)"
    grep -qF -- "$expected" check.log || fail "$name: no line '$expected' in: $(cat check.log)"
    # Damaged names are printed with escapes, never as raw bytes.
    if LC_ALL=C grep -q '[^[:print:]]' check.log; then fail "$name: raw bytes in: $(cat -v check.log)"; fi
    # The one problem and the summary: no problem is reported as a consequence of another.
    [ "$(wc -l < check.log)" = 2 ] || fail "$name: more lines than the problem: $(cat check.log)"
    tail -1 check.log | grep -q '^disktool check: 1 problem (\|^disktool check: the set is not sound' ||
        fail "$name: no summary: $(cat check.log)"
done

# One name installed by one group into two folders: sound for this setup, whose log keeps both,
# but a warning, since an older setup's log keeps one of them.
rm -rf copy
cp -r built copy
chmod -R u+w copy
(cd copy && cp "$readme" "DISK0$readme_disk/NUMBERS.TXT" &&
    sed -i "s/^readme.txt=/NUMBERS.TXT=8|0|1|$readme_disk|1|\nreadme.txt=/" $profile) ||
    fail "same name: the change failed"
check copy
[ $status = 0 ] || fail "same name in two folders: exit $status: $(cat check.log)"
grep -qE '^warning: .*group Program installs (NUMBERS.TXT|numbers.txt) into destinations (0 and 1|1 and 0); an uninstall log of an older setup keeps one' check.log ||
    fail "same name in two folders: no warning in: $(cat check.log)"

# The hand-written set damaged: its CRC-0 member is never reported, its checked ones are.
cp -r hand hand-damaged
flip hand-damaged/DISK02/HAND.AR2 400
check hand-damaged
[ $status = 1 ] && grep -qF 'HAND.AR2, diskette 2 (DISK02): SECOND.TXT: Archive file damaged (CRC Mismatch)' check.log ||
    fail "hand-written set: $(cat check.log)"
echo "disktool check: all checks passed"
