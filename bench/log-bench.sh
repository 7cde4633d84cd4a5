#!/usr/bin/env bash
# The uninstall log's writer and reader at N records (default 10,000 and 100,000), natively, as
# whole processes (bench/log_bench.cpp), in alternating pairs against a plain program doing the
# same file work (bench/paired.py: PAIRS pairs, 7 unless told, the median of the pairs' ratios):
#   writer   `log_bench write`: a copy run's N records of one group, each in the file at once,
#            and their "installed files" records at the end; against `cp` of the finished log
#   reader   `log_bench read`: what a removal reads before its first delete (the text once, every
#            record of both sections parsed); against `cat` of the same log
# plus the instructions of each under callgrind (CALLGRIND=0 leaves them out), and the cost per
# record: the same at 10,000 as at 100,000 records when the work is linear.
#
# usage: bench/log-bench.sh [N...]     PAIRS=7 CALLGRIND=1 BENCH_TMPDIR=/dev/shm
set -euo pipefail
cd "$(dirname "$0")/.."
SIZES=${*:-10000 100000}
PAIRS=${PAIRS:-7}
BUILD=build/bench-log
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target log_bench >/dev/null
TOOL=$(realpath "$BUILD/bench/log_bench")
WORK=$(mktemp -d "${BENCH_TMPDIR:-/dev/shm}/log-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

instructions() { # instructions COMMAND...: the program's instruction count under callgrind
    valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.out" "$@" >/dev/null 2>"$WORK/cg.err"
    sed -n 's/^==[0-9]*== Collected : //p' "$WORK/cg.err"
}

echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $PAIRS pairs, load $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $SIZES; do
    log=$WORK/log-$n
    "$TOOL" write "$log" "$n"
    [ "$("$TOOL" read "$log")" = $((2 * n)) ] || { echo "log-bench: the log of $n files reads wrong" >&2; exit 1; }
    read -r cp_s write_s write_ratio write_lo write_hi < <(python3 bench/paired.py "$PAIRS" \
        "cp '$log' '$WORK/out'" "'$TOOL' write '$WORK/out' $n" "rm -f '$WORK/out'")
    cmp -s <("$TOOL" read "$WORK/out") <(echo $((2 * n))) || { echo "log-bench: wrong log" >&2; exit 1; }
    read -r cat_s read_s read_ratio read_lo read_hi < <(python3 bench/paired.py "$PAIRS" \
        "cat '$log'" "'$TOOL' read '$log'")
    printf '%7d files (%d records, %d bytes)\n' "$n" $((2 * n)) "$(stat -c %s "$log")"
    printf '  writer %.3f s, %.2f us a record; cp %.4f s: ratio %.1f (pairs %.1f-%.1f)\n' \
        "$write_s" "$(echo "$write_s * 1000000 / (2 * $n)" | bc -l)" "$cp_s" "$write_ratio" "$write_lo" "$write_hi"
    printf '  reader %.3f s, %.2f us a record; cat %.4f s: ratio %.1f (pairs %.1f-%.1f)\n' \
        "$read_s" "$(echo "$read_s * 1000000 / (2 * $n)" | bc -l)" "$cat_s" "$read_ratio" "$read_lo" "$read_hi"
    if [ "${CALLGRIND:-1}" = 1 ]; then
        rm -f "$WORK/out"
        w=$(instructions "$TOOL" write "$WORK/out" "$n" | tr -d ,)
        r=$(instructions "$TOOL" read "$log" | tr -d ,)
        printf '  instructions: writer %d (%.0f a record), reader %d (%.0f a record)\n' \
            "$w" "$(echo "$w / (2 * $n)" | bc -l)" "$r" "$(echo "$r / (2 * $n)" | bc -l)"
    fi
done
