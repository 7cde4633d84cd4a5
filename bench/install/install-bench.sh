#!/usr/bin/env bash
# Install benchmark: setup.exe /B installs products from one diskette folder under Wine, and Wine's
# xcopy copies the same uncompressed files, in paired alternating runs: each round runs every
# measurement once, in the same order (xcopy, zlib install, stored install, ...), and a figure is
# the median over the rounds (at least 7). One idle GUI process of the prefix stays alive during
# the runs, as the shell does on Windows, so that no run pays for starting Wine's desktop.
#
# Products:
#   corpus    the shared benchmark corpus (-s MIB, default 64), once with every file a zlib member
#             and once with every file a stored member; ratios against xcopy of the tree
#   one       one 4 KiB file (stored): the fixed cost, against xcopy of that one file
#   m100      100 files of 4 KiB, m1000 1,000 files of 4 KiB (stored): the cost per member
#   big64     one 64 MiB file, big256 one 256 MiB file (stored and zlib): the cost per MiB
#   verify    setup.exe /V /Q over the installed corpus, against crcpass.exe reading the same
#             files once with a CRC-32 (the two run one after the other in every round); each
#             also without files (a log of the tables only, an empty folder), so that the
#             check's own cost is the difference
#
# usage: bench/install/install-bench.sh [-s MIB] [-r ROUNDS] [-q] [-o OTHER-SETUP.EXE]
#   -q: the corpus only; -o: a second setup program (another build) installs every product too,
#   each right after the first one in the same rounds, and its figures follow (as "other").
# Needs the Windows build (setup, keepdesk) and the native one (disktool), by default
# build/windows and build/native (BENCH_WINDOWS_BUILD and BENCH_NATIVE_BUILD name others), Wine,
# Xvfb and bc.
set -euo pipefail
BENCH_NAME=install-bench
source "$(dirname "$0")/../wine-bench.sh"
MIB=64
QUICK=0
bench_option() {
    case $1 in
        s) MIB=$2 ;;
        q) QUICK=1 ;;
    esac
}
bench_parse_options "s:q" "$@"
CRCPASS=$WINDOWS_BUILD/tests/wine/crcpass.exe
bench_need "$DISKTOOL" "$SETUP_EXE" "$KEEPDESK" "$CRCPASS"

bench_start
CORPUS=$WORK/corpus
/work/shared/bench/make-corpus.sh -s "$MIB" -o "$CORPUS" -q >/dev/null
bench_start_wine
cp "$CRCPASS" "$DRIVE_C/crcpass.exe"

# make_product NAME METHOD FOLDER: a set of every file below FOLDER (one archive, one diskette),
# the setup program beside it, and the plain files for xcopy in C:\PLAIN-NAME.
make_product() {
    local name=$1 method=$2 folder=$3 manifest=$WORK/$1-$2.manifest
    cat >"$manifest" <<MANIFEST
[destinations]
0 = \\BENCH | -1
[groups]
Bench = Bench | Corpus | 1 | 1 | 1
[files]
$folder/ = Bench | 0 | DATA.AR1 | $method
MANIFEST
    "$DISKTOOL" build "$manifest" "$DRIVE_C/SRC-$name-$method" --capacity 2000000000 --cluster 1 \
        >/dev/null 2>&1
    cp "$SETUP_EXE" "$DRIVE_C/SRC-$name-$method/DISK01/setup.exe"
    if [ -n "$OTHER" ]; then
        cp -a "$DRIVE_C/SRC-$name-$method" "$DRIVE_C/SRC-$name-$method-o"
        cp "$OTHER" "$DRIVE_C/SRC-$name-$method-o/DISK01/setup.exe"
    fi
    if [ ! -d "$DRIVE_C/PLAIN-$name" ]; then
        mkdir -p "$DRIVE_C/PLAIN-$name"
        cp -a "$folder/." "$DRIVE_C/PLAIN-$name/"
    fi
}
make_product corpus zlib "$CORPUS/tree"
make_product corpus stored "$CORPUS/tree"
# The small and the large products: bytes of the corpus, so that zlib has real data to work on.
if [ "$QUICK" = 0 ]; then
    mkdir -p "$WORK/one" "$WORK/m100" "$WORK/m1000" "$WORK/big64" "$WORK/big256"
    head -c $((1000 * 4096)) "$CORPUS/single/corpus.bin" | split -b 4096 -a 4 -d - "$WORK/pieces."
    cp "$WORK/pieces.0000" "$WORK/one/F0000.DAT"
    for i in $(seq -f '%04g' 0 99); do cp "$WORK/pieces.$i" "$WORK/m100/F$i.DAT"; done
    for i in $(seq -f '%04g' 0 999); do cp "$WORK/pieces.$i" "$WORK/m1000/F$i.DAT"; done
    rm -f "$WORK"/pieces.*
    head -c $((64 << 20)) "$CORPUS/single/corpus.bin" > "$WORK/big64/BIG.DAT"
    for _ in 1 2 3 4; do head -c $((64 << 20)) "$CORPUS/single/corpus.bin"; done > "$WORK/big256/BIG.DAT"
    for p in one m100 m1000 big64 big256; do make_product "$p" stored "$WORK/$p"; done
    make_product big64 zlib "$WORK/big64"
    make_product big256 zlib "$WORK/big256"
fi

# timed NAME COMMAND...: one wall time of COMMAND (the target folders and the log removed first),
# appended to $WORK/times.NAME.
timed() {
    rm -rf "$DRIVE_C/BENCH" "$DRIVE_C/COPY" "$DRIVE_C/windows/mvktd.log"
    bench_time "$@"
}
# measured NAME COMMAND...: as timed, on what the runs before it left.
measured() { bench_time "$@"; }
check() { # check NAME FOLDER TARGET: what the run left is the product's files
    diff -r "$2" "$DRIVE_C/$3" >/dev/null || { echo "$1 is incomplete" >&2; exit 1; }
}
xcopy_of() { timed "xcopy-$1" wine xcopy "C:\\PLAIN-$1" 'C:\COPY\' /E /I /Q /Y; check "xcopy-$1" "$2" COPY; }
install_of() {
    timed "$1-$2" wine "C:\\SRC-$1-$2\\DISK01\\setup.exe" /B
    check "install $1-$2" "$3" BENCH
    [ -z "$OTHER" ] && return
    timed "$1-$2-o" wine "C:\\SRC-$1-$2-o\\DISK01\\setup.exe" /B
    check "install $1-$2 (other)" "$3" BENCH
}

# verify_of NAME: the product just installed from its stored set, read once by crcpass and then
# checked by the setup's verify (which must find it intact).
verify_of() {
    measured "crc-$1" wine 'C:\crcpass.exe' 'C:\BENCH'
    measured "verify-$1" wine "C:\\SRC-$1-stored\\DISK01\\setup.exe" /V /Q
    # The same log without the files' records: the tables are read, no file is checked.
    tr -d '\r' <"$DRIVE_C/windows/mvktd.log" |
        awk '/^\[/ { skip = ($0 == "[Bench]" || $0 == "[installed files]") } !skip' \
            >"$WORK/tables.log"
    cp "$WORK/tables.log" "$DRIVE_C/windows/mvktd.log"
    mkdir -p "$DRIVE_C/EMPTY"
    measured "crc-none" wine 'C:\crcpass.exe' 'C:\EMPTY'
    measured "verify-none" wine "C:\\SRC-$1-stored\\DISK01\\setup.exe" /V /Q
}

for _ in $(seq 1 "$ROUNDS"); do
    xcopy_of corpus "$CORPUS/tree"
    install_of corpus zlib "$CORPUS/tree"
    install_of corpus stored "$CORPUS/tree"
    [ -z "$OTHER" ] && verify_of corpus
    [ "$QUICK" = 1 ] && continue
    xcopy_of one "$WORK/one"
    install_of one stored "$WORK/one"
    xcopy_of m100 "$WORK/m100"
    install_of m100 stored "$WORK/m100"
    xcopy_of m1000 "$WORK/m1000"
    install_of m1000 stored "$WORK/m1000"
    xcopy_of big64 "$WORK/big64"
    install_of big64 stored "$WORK/big64"
    install_of big64 zlib "$WORK/big64"
    xcopy_of big256 "$WORK/big256"
    install_of big256 stored "$WORK/big256"
    install_of big256 zlib "$WORK/big256"
done

bytes=$(du -sb "$CORPUS/tree" | cut -f1)
files=$(find "$CORPUS/tree" -type f | wc -l)
echo "corpus: $files files, $bytes bytes ($(cat "$CORPUS/DIGEST"))"
bench_machine
printf 'corpus, xcopy              median %6.3f s               runs: %s\n' "$(med xcopy-corpus)" "$(list xcopy-corpus)"
# report SUFFIX LABEL: the figures of one setup program ("" this one, "-o" the other)
report() {
    local o=$1
    echo "== $2"
    printf 'corpus, install zlib       median %6.3f s  ratio %.3f  runs: %s\n' "$(med corpus-zlib$o)" \
        "$(ratio corpus-zlib$o xcopy-corpus)" "$(list corpus-zlib$o)"
    printf 'corpus, install stored     median %6.3f s  ratio %.3f  runs: %s\n' "$(med corpus-stored$o)" \
        "$(ratio corpus-stored$o xcopy-corpus)" "$(list corpus-stored$o)"
    if [ -z "$o" ] && [ -z "$OTHER" ]; then
        printf 'corpus, verify /V /Q       median %6.3f s  against crcpass %.3f s: ratio %.3f  runs: %s\n' \
            "$(med verify-corpus)" "$(med crc-corpus)" "$(ratio verify-corpus crc-corpus)" \
            "$(list verify-corpus)"
        printf 'corpus, verify less a verify without files %.3f s, crcpass less one of an empty folder %.3f s: ratio %.3f (medians of rounds)\n' \
            "$(slope verify-none verify-corpus 1)" "$(slope crc-none crc-corpus 1)" \
            "$(paste "$WORK/times.verify-corpus" "$WORK/times.verify-none" "$WORK/times.crc-corpus" "$WORK/times.crc-none" |
                awk '{print ($1 - $2) / ($3 - $4)}' | median)"
    fi
    [ "$QUICK" = 1 ] && return
    printf 'fixed: one 4 KiB file      install %.3f s, xcopy %.3f s, difference %.3f s (median of rounds)\n' \
        "$(med one-stored$o)" "$(med xcopy-one)" \
        "$(paste "$WORK/times.one-stored$o" "$WORK/times.xcopy-one" | awk '{print $1 - $2}' | median)"
    printf 'per member (100 -> 1,000 files of 4 KiB): install %.3f ms, xcopy %.3f ms\n' \
        "$(echo "$(slope m100-stored$o m1000-stored$o 900) * 1000" | bc -l)" \
        "$(echo "$(slope xcopy-m100 xcopy-m1000 900) * 1000" | bc -l)"
    printf 'per MiB (one file, 64 -> 256 MiB): install stored %.3f ms, zlib %.3f ms, xcopy %.3f ms\n' \
        "$(echo "$(slope big64-stored$o big256-stored$o 192) * 1000" | bc -l)" \
        "$(echo "$(slope big64-zlib$o big256-zlib$o 192) * 1000" | bc -l)" \
        "$(echo "$(slope xcopy-big64 xcopy-big256 192) * 1000" | bc -l)"
    for n in one m100 m1000 big64 big256; do
        printf '  %-7s xcopy %6.3f s' "$n" "$(med "xcopy-$n")"
        printf '  stored %6.3f s' "$(med "$n-stored$o")"
        if [ -f "$WORK/times.$n-zlib$o" ]; then printf '  zlib %6.3f s' "$(med "$n-zlib$o")"; fi
        echo
    done
}
report "" "$SETUP_EXE"
if [ -n "$OTHER" ]; then
    report -o "other: $OTHER"
    printf 'other / this, median of the rounds: corpus zlib %.3f, corpus stored %.3f\n' \
        "$(ratio corpus-zlib-o corpus-zlib)" "$(ratio corpus-stored-o corpus-stored)"
fi
