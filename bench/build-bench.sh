#!/usr/bin/env bash
# Builder benchmark: `disktool build` of the shared benchmark corpus, every file a zlib member of
# one archive on one large diskette, against `gzip -6` of the same files (one process, one gzip
# member per file), in paired alternating runs (gzip, build, gzip, build ...). Prints the median
# of each side, the speed ratio, the output sizes and the builder's peak memory. With -r lha the
# reference is `lha co5q` of the same files (for -m lh5), on one core as gzip.
#
# usage: bench/build-bench.sh [-s MIB] [-p PAIRS] [-c CPUS] [-l LEVEL] [-m METHOD] [-r REF]
#   -s MIB    corpus size (default 64)      -p PAIRS  pairs of runs (default 7)
#   -c CPUS   cores the builder may use, as a taskset list (default 0-3: 4 cores)
#   -l LEVEL  the builder's zlib level (default: its own default)
#   -m METHOD the members' method (default zlib; stored for the memory of a stored set)
#   -r REF    the reference: gzip (default) or lha
# Needs the native build (BENCH_NATIVE_BUILD, default build/native) and /usr/bin/time. Work files
# live in BENCH_TMPDIR (default /tmp).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MIB=64 PAIRS=7 CPUS=0-3 LEVEL="" METHOD=zlib REF=gzip
while getopts "s:p:c:l:m:r:" opt; do
    case $opt in
        s) MIB=$OPTARG ;; p) PAIRS=$OPTARG ;; c) CPUS=$OPTARG ;; l) LEVEL=$OPTARG ;; m) METHOD=$OPTARG ;;
        r) REF=$OPTARG ;;
        *) sed -n '2,15p' "$0"; exit 2 ;;
    esac
done
DISKTOOL=${BENCH_NATIVE_BUILD:-$ROOT/build/native}/tools/disktool/disktool
[ -x "$DISKTOOL" ] || { echo "build disktool (native) first" >&2; exit 2; }
WORK=$(mktemp -d "${BENCH_TMPDIR:-/tmp}/build-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
/work/shared/bench/make-corpus.sh -s "$MIB" -o "$WORK/corpus" -q >/dev/null
cd "$WORK/corpus"
cat > zlib.manifest <<MANIFEST
[destinations]
0 = \\BENCH | -1
[groups]
Bench = Bench | Corpus | 1 | 1 | 1
[files]
tree/ = Bench | 0 | DATA.AR1 | $METHOD
MANIFEST
FILES=$(find tree -type f | sort)

now() { date +%s.%N; }
REF_OUT=$WORK/all.gz
[ "$REF" = lha ] && REF_OUT=$WORK/all.lzh
run_gzip() { # one core, as gzip and lha are
    rm -f "$REF_OUT"
    local t0; t0=$(now)
    # shellcheck disable=SC2086
    if [ "$REF" = lha ]; then
        taskset -c "${CPUS%%[-,]*}" lha co5q "$REF_OUT" $FILES > /dev/null
    else
        taskset -c "${CPUS%%[-,]*}" gzip -6 -c $FILES > "$REF_OUT"
    fi
    echo "$(now) - $t0" | bc
}
run_build() {
    rm -rf "$WORK/set"
    local t0; t0=$(now)
    taskset -c "$CPUS" /usr/bin/time -f %M -o "$WORK/rss" "$DISKTOOL" build zlib.manifest "$WORK/set" \
        --capacity 2000000000 --cluster 1 ${LEVEL:+--level "$LEVEL"} > /dev/null 2>&1
    echo "$(now) - $t0" | bc
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

gz=() bd=() rss=()
for _ in $(seq 1 "$PAIRS"); do
    gz+=("$(run_gzip)")
    bd+=("$(run_build)")
    rss+=("$(cat "$WORK/rss")")
done
mg=$(printf '%s\n' "${gz[@]}" | median)
mb=$(printf '%s\n' "${bd[@]}" | median)
mr=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
bytes=$(du -sb tree | cut -f1)
gsize=$(stat -c %s "$REF_OUT")
bsize=$(stat -c %s "$WORK/set/DISK01/DATA.AR1")
echo "corpus: $(cat DIGEST)"
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), builder on cores $CPUS"
name="gzip -6"
[ "$REF" = lha ] && name="lha co5q"
printf '%-14s median %6.3f s  %6.1f MB/s  %10d bytes   runs: %s\n' "$name" "$mg" \
    "$(echo "$bytes / $mg / 1000000" | bc -l)" "$gsize" "${gz[*]}"
printf 'disktool build median %6.3f s  %6.1f MB/s  %10d bytes   runs: %s\n' "$mb" \
    "$(echo "$bytes / $mb / 1000000" | bc -l)" "$bsize" "${bd[*]}"
printf 'speed %.2fx %s; size %+.2f%% against %s; builder peak memory %d KiB (largest of the runs)\n' \
    "$(echo "$mg / $mb" | bc -l)" "$name" "$(echo "($bsize - $gsize) * 100 / $gsize" | bc -l)" "$name" "$mr"
