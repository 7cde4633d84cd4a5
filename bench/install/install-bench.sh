#!/usr/bin/env bash
# Install benchmark: setup.exe /B installs a 64 MiB product (the shared benchmark corpus) from one
# diskette folder, once from zlib archives and once from stored archives, under Wine; the same
# uncompressed files are copied with Wine's xcopy in the same run. Prints the times and the ratios.
#
# usage: bench/install/install-bench.sh [-s MIB] [-r RUNS]
# Needs the Windows build (setup) and the native one (disktool), by default build/install-windows
# and build/install-native (BENCH_WINDOWS_BUILD and BENCH_NATIVE_BUILD name others), Wine and Xvfb.
# Each measurement is the best of RUNS (default 3).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
MIB=64
RUNS=3
while getopts "s:r:" opt; do
    case $opt in
        s) MIB=$OPTARG ;;
        r) RUNS=$OPTARG ;;
        *) sed -n '2,9p' "$0"; exit 2 ;;
    esac
done
SETUP_EXE=${BENCH_WINDOWS_BUILD:-$ROOT/build/install-windows}/src/app/pages/setup.exe
DISKTOOL=${BENCH_NATIVE_BUILD:-$ROOT/build/install-native}/tools/disktool/disktool
[ -x "$DISKTOOL" ] && [ -f "$SETUP_EXE" ] || { echo "build setup (Windows) and disktool (native) first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/install-bench.XXXXXX)
CORPUS=$WORK/corpus
trap 'wineserver -k >/dev/null 2>&1 || true; [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT

/work/shared/bench/make-corpus.sh -s "$MIB" -o "$CORPUS" -q

export TANDRIL_WINE_ROOT=${TANDRIL_WINE_ROOT:-/tmp/wine-install}
source "$ROOT/scripts/wine-env.sh"
wine_clone_prefix "$WORK/prefix"
DRIVE_C=$WINEPREFIX/drive_c
Xvfb :$(( 500 + RANDOM % 300 )) -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$(ps -o args= -p "$XVFB" | awk '{print substr($2, 2)}')
sleep 1
wineserver -p >/dev/null 2>&1 </dev/null

# One set per method: every corpus file a member of DATA.AR1, all on one (large) diskette.
make_set() {
    local method=$1 manifest=$CORPUS/$1.manifest
    {
        printf '[destinations]\n0 = \\BENCH | -1\n[groups]\nBench = Bench | Corpus | 1 | 1 | 1\n[files]\n'
        (cd "$CORPUS" && find tree -type f | sort) | while read -r file; do
            printf '%s = Bench | 0 | DATA.AR1 | %s\n' "$file" "$method"
        done
    } >"$manifest"
    "$DISKTOOL" build "$manifest" "$DRIVE_C/SRC-$method" --capacity 2000000000 --cluster 1 >/dev/null
    cp "$SETUP_EXE" "$DRIVE_C/SRC-$method/DISK01/setup.exe"
}
make_set zlib
make_set stored
mkdir -p "$DRIVE_C/PLAIN"
cp -a "$CORPUS/tree/." "$DRIVE_C/PLAIN/"

seconds() { date +%s.%N; }
# best_of COMMAND...: the shortest wall time of RUNS runs (the target folders emptied before each).
best_of() {
    local best="" start end took
    for _ in $(seq 1 "$RUNS"); do
        rm -rf "$DRIVE_C/BENCH" "$DRIVE_C/COPY" "$DRIVE_C/windows/mvktd.log"
        sync
        start=$(seconds)
        "$@" >/dev/null 2>&1 </dev/null
        end=$(seconds)
        took=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
    done
    echo "$best"
}
check_installed() {
    diff -r "$CORPUS/tree" "$DRIVE_C/BENCH" >/dev/null || { echo "install $1 is incomplete" >&2; exit 1; }
}

copy=$(best_of wine xcopy 'C:\PLAIN' 'C:\COPY\' /E /I /Q /Y)
diff -r "$CORPUS/tree" "$DRIVE_C/COPY" >/dev/null || { echo "xcopy is incomplete" >&2; exit 1; }
zlib=$(best_of wine 'C:\SRC-zlib\DISK01\setup.exe' /B)
check_installed zlib
stored=$(best_of wine 'C:\SRC-stored\DISK01\setup.exe' /B)
check_installed stored

bytes=$(du -sb "$CORPUS/tree" | cut -f1)
files=$(find "$CORPUS/tree" -type f | wc -l)
echo "corpus: $files files, $bytes bytes ($(cat "$CORPUS/DIGEST"))"
printf 'plain copy (xcopy)      %6.2f s\n' "$copy"
printf 'install, zlib members   %6.2f s  ratio %.2f\n' "$zlib" "$(echo "$zlib / $copy" | bc -l)"
printf 'install, stored members %6.2f s  ratio %.2f\n' "$stored" "$(echo "$stored / $copy" | bc -l)"
