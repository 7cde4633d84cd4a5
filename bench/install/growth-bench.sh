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
# build/windows and build/native (BENCH_WINDOWS_BUILD and BENCH_NATIVE_BUILD name others), Wine and
# Xvfb.
set -euo pipefail
BENCH_NAME=growth-bench
source "$(dirname "$0")/../wine-bench.sh"
COUNTS="100 1000 5000"
SIZES="50"
bench_option() {
    case $1 in
        n) COUNTS=$2 ;;
        m) SIZES=$2 ;;
    esac
}
bench_parse_options "n:m:" "$@"
bench_need "$DISKTOOL" "$SETUP_EXE" "$KEEPDESK"

bench_start
CORPUS=$WORK/corpus
largest=0
for m in $SIZES; do [ "$m" -gt "$largest" ] && largest=$m; done
/work/shared/bench/make-corpus.sh -s "$largest" -o "$CORPUS" -q >/dev/null
bench_start_wine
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

timed() { bench_time "$@"; }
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

echo "corpus: $(cat "$CORPUS/DIGEST")"
bench_machine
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
