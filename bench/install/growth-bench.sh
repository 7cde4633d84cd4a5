#!/usr/bin/env bash
# Growth benchmark: how install and removal times grow with the number of members. A product of
# MIB MiB of corpus bytes split into N equal stored members in one folder is installed with
# setup.exe /B and removed with setup.exe /U /Q under Wine, against Wine's xcopy of the same files
# and "rmdir /s /q" of that copy, in paired alternating runs. Each round runs, for every size:
#   xcopy      the plain files to C:\COPY
#   install    setup.exe /B of the product (to C:\BENCH)
#   fresh      the removal right after the install (its log a moment old)
#   rmdir      cmd /c rmdir /s /q C:\COPY
#   old        the removal of a second install whose log was dated an hour back
# (the second install is not timed). A figure is the median over the rounds (at least 7), a ratio
# the median of the rounds' own ratios: install against xcopy, removals against rmdir.
#
# usage: bench/install/growth-bench.sh [-r ROUNDS] [-n "100 1000 5000"] [-m "50"] [-o OTHER-SETUP.EXE]
#   -n: member counts; -m: product sizes in MiB (every count is run with every size);
#   -o: a second setup program (another build) installs and removes every product too, right
#   after the first one in the same rounds, and its figures follow (as "other").
# Needs the Windows build (setup, keepdesk) and the native one (disktool), by default
# build/windows and build/native (BENCH_WINDOWS_BUILD and BENCH_NATIVE_BUILD name others), Wine,
# Xvfb and bc.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ROUNDS=7
COUNTS="100 1000 5000"
SIZES="50"
OTHER=""
while getopts "r:n:m:o:" opt; do
    case $opt in
        r) ROUNDS=$OPTARG ;;
        n) COUNTS=$OPTARG ;;
        m) SIZES=$OPTARG ;;
        o) OTHER=$(realpath "$OPTARG") ;;
        *) sed -n '2,21p' "$0"; exit 2 ;;
    esac
done
WINDOWS_BUILD=${BENCH_WINDOWS_BUILD:-$ROOT/build/windows}
SETUP_EXE=$WINDOWS_BUILD/src/app/pages/setup.exe
KEEPDESK=$WINDOWS_BUILD/tests/wine/keepdesk.exe
DISKTOOL=${BENCH_NATIVE_BUILD:-$ROOT/build/native}/tools/disktool/disktool
[ -x "$DISKTOOL" ] && [ -f "$SETUP_EXE" ] && [ -f "$KEEPDESK" ] ||
    { echo "build setup and keepdesk (Windows) and disktool (native) first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/growth-bench.XXXXXX)
CORPUS=$WORK/corpus
trap 'wineserver -k >/dev/null 2>&1 || true; [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT

largest=0
for m in $SIZES; do [ "$m" -gt "$largest" ] && largest=$m; done
/work/shared/bench/make-corpus.sh -s "$largest" -o "$CORPUS" -q >/dev/null

export TANDRIL_WINE_ROOT=${TANDRIL_WINE_ROOT:-/tmp/wine-growth}
source "$ROOT/scripts/wine-env.sh"
wine_clone_prefix "$WORK/prefix"
DRIVE_C=$WINEPREFIX/drive_c
Xvfb :$(( 500 + RANDOM % 300 )) -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$(ps -o args= -p "$XVFB" | awk '{print substr($2, 2)}')
sleep 1
cp "$KEEPDESK" "$DRIVE_C/keepdesk.exe"
wine_keep_alive 'C:\keepdesk.exe'
LOG=$DRIVE_C/windows/mvktd.log

# make_product KEY MIB N: N files of MIB MiB / N bytes each in $WORK/KEY, their set (one archive
# of stored members, one diskette) with each setup program beside it, the plain copy in
# C:\PLAIN-KEY.
make_product() {
    local key=$1 mib=$2 n=$3 folder=$WORK/$1 manifest=$WORK/$1.manifest
    local size=$(( (mib << 20) / n ))
    mkdir -p "$folder"
    head -c $(( size * n )) "$CORPUS/single/corpus.bin" |
        (cd "$folder" && split -b "$size" -a 5 -d --additional-suffix=.DAT - F)
    cat >"$manifest" <<MANIFEST
[destinations]
0 = \\BENCH | -1
[groups]
Bench = Bench | Growth | 1 | 1 | 1
[files]
$folder/ = Bench | 0 | DATA.AR1 | stored
MANIFEST
    "$DISKTOOL" build "$manifest" "$DRIVE_C/SRC-$key" --capacity 2000000000 --cluster 1 >/dev/null 2>&1
    cp "$SETUP_EXE" "$DRIVE_C/SRC-$key/DISK01/setup.exe"
    if [ -n "$OTHER" ]; then
        cp -a "$DRIVE_C/SRC-$key" "$DRIVE_C/SRC-$key-o"
        cp "$OTHER" "$DRIVE_C/SRC-$key-o/DISK01/setup.exe"
    fi
    mkdir -p "$DRIVE_C/PLAIN-$key"
    cp -a "$folder/." "$DRIVE_C/PLAIN-$key/"
}
# The removal runs from a folder of its own, as an Uninstall entry's setup program does.
mkdir -p "$DRIVE_C/SETUP" "$DRIVE_C/SETUP-O"
cp "$SETUP_EXE" "$DRIVE_C/SETUP/setup.exe"
[ -z "$OTHER" ] || cp "$OTHER" "$DRIVE_C/SETUP-O/setup.exe"
KEYS=""
for m in $SIZES; do
    for n in $COUNTS; do
        make_product "m$m-n$n" "$m" "$n"
        KEYS="$KEYS m$m-n$n"
    done
done

seconds() { date +%s.%N; }
# timed NAME COMMAND...: one wall time of COMMAND, appended to $WORK/times.NAME.
timed() {
    local name=$1 start end
    shift
    sync
    start=$(seconds)
    local status=0
    "$@" >/dev/null 2>&1 </dev/null || status=$?
    end=$(seconds)
    [ "$status" = 0 ] || { echo "$name failed with exit code $status" >&2; exit 1; }
    echo "$end - $start" | bc >>"$WORK/times.$name"
}
installed() { # installed NAME KEY: C:\BENCH holds the product's files
    diff -r "$WORK/$2" "$DRIVE_C/BENCH" >/dev/null || { echo "$1 is incomplete" >&2; exit 1; }
}
removed() { # removed NAME: no file of the product is left
    [ -z "$(find "$DRIVE_C/BENCH" -type f 2>/dev/null)" ] || { echo "$1 left files" >&2; exit 1; }
    rm -rf "$DRIVE_C/BENCH"
}
# one_setup KEY SUFFIX DIR: install, removal right after, second install, removal with an old log.
one_setup() {
    local key=$1 o=$2 dir=$3
    rm -rf "$DRIVE_C/BENCH" "$LOG"
    timed "install-$key$o" wine "C:\\SRC-$key$o\\DISK01\\setup.exe" /B
    installed "install $key$o" "$key"
    timed "fresh-$key$o" wine "C:\\$dir\\setup.exe" /U /Q
    removed "removal $key$o (fresh log)"
    [ "$o" = "" ] && timed "rmdir-$key" wine cmd /c rmdir /s /q 'C:\COPY'
    [ ! -e "$DRIVE_C/COPY" ] || { echo "rmdir left C:\\COPY" >&2; exit 1; }
    rm -f "$LOG"
    wine "C:\\SRC-$key$o\\DISK01\\setup.exe" /B >/dev/null 2>&1 </dev/null
    installed "second install $key$o" "$key"
    touch -d '1 hour ago' "$LOG"
    sync
    timed "old-$key$o" wine "C:\\$dir\\setup.exe" /U /Q
    removed "removal $key$o (old log)"
}

for _ in $(seq 1 "$ROUNDS"); do
    for key in $KEYS; do
        rm -rf "$DRIVE_C/COPY"
        timed "xcopy-$key" wine xcopy "C:\\PLAIN-$key" 'C:\COPY\' /E /I /Q /Y
        diff -r "$WORK/$key" "$DRIVE_C/COPY" >/dev/null || { echo "xcopy $key is incomplete" >&2; exit 1; }
        one_setup "$key" "" SETUP
        [ -z "$OTHER" ] || one_setup "$key" -o SETUP-O
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
med() { median <"$WORK/times.$1"; }
# ratio A B: the median of the per-round ratios A/B
ratio() { paste "$WORK/times.$1" "$WORK/times.$2" | awk '{print $1 / $2}' | median; }
list() { tr '\n' ' ' <"$WORK/times.$1"; }

echo "corpus: $(cat "$CORPUS/DIGEST")"
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $(wine --version), $ROUNDS rounds"
report() { # report SUFFIX LABEL
    local o=$1
    echo "== $2"
    for key in $KEYS; do
        printf '%-12s xcopy %7.3f  install %7.3f (%.3fx) | rmdir %7.3f  fresh %7.3f (%.3fx)  old %7.3f (%.3fx)\n' \
            "$key" "$(med "xcopy-$key")" "$(med "install-$key$o")" "$(ratio "install-$key$o" "xcopy-$key")" \
            "$(med "rmdir-$key")" "$(med "fresh-$key$o")" "$(ratio "fresh-$key$o" "rmdir-$key")" \
            "$(med "old-$key$o")" "$(ratio "old-$key$o" "rmdir-$key")"
        printf '    runs: xcopy %s| install %s| rmdir %s| fresh %s| old %s\n' "$(list "xcopy-$key")" \
            "$(list "install-$key$o")" "$(list "rmdir-$key")" "$(list "fresh-$key$o")" "$(list "old-$key$o")"
    done
}
report "" "$SETUP_EXE"
if [ -n "$OTHER" ]; then
    report -o "other: $OTHER"
    for key in $KEYS; do
        printf 'other / this, %s: install %.3f, fresh removal %.3f, old removal %.3f\n' "$key" \
            "$(ratio "install-$key-o" "install-$key")" "$(ratio "fresh-$key-o" "fresh-$key")" \
            "$(ratio "old-$key-o" "old-$key")"
    done
fi
