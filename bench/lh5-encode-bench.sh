#!/usr/bin/env bash
# The lh5 encoder, with each of its two parses (lazy, optimal), against lha (Debian's jlha, method
# lh5) on the same files, as whole processes in the same run: compressed size (the sum of lha's
# lh5 member data against the sum of our streams) and time, in alternating pairs (A, B, A, B ...),
# the median of PAIRS pairs. Both processes run
# pinned to one CPU (taskset -c CPU): our encoder is single-threaded, and lha's Java runtime gets
# the same one core. Two sets: the corpus tree of make-corpus.sh (64 MiB, 623 files) and its text
# files alone. Every stream is then expanded by lhasa (from an .lzh archive of our streams) and by
# our own decoder and compared with its file; callgrind counts our encoder's instructions per input
# byte on a 2 MiB slice.
#
# usage: bench/lh5-encode-bench.sh
#   PAIRS=7  CPU=2  CORPUS_MIB=64  BENCH_TMPDIR=/dev/shm  CALLGRIND=1
#   MAKE_CORPUS=/work/shared/bench/make-corpus.sh (or CORPUS_DIR= a tree it made before)
# Needs lha (jlha-utils), lhasa, python3, taskset and valgrind (CALLGRIND=0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PAIRS=${PAIRS:-7}
CPU=${CPU:-2}
CALLGRIND=${CALLGRIND:-1}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BUILD=build/bench
WORK=$(mktemp -d "${BENCH_TMPDIR:-/dev/shm}/lh5-encode-bench.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK"' EXIT

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
     "$(git rev-parse --short HEAD 2>/dev/null || echo '?')"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target lh5_encode_bench >/dev/null
BENCH=$ROOT/$BUILD/bench/lh5_encode_bench

CORPUS=${CORPUS_DIR:-$WORK/corpus}
[ -n "${CORPUS_DIR:-}" ] || "$MAKE_CORPUS" -s "${CORPUS_MIB:-64}" -o "$CORPUS" -q >/dev/null
TREE=$CORPUS/tree
echo "data: $(cat "$CORPUS/DIGEST" 2>/dev/null || echo "$TREE")"

# The sum of the member data in an .lzh archive (header levels 0, 1 and 2), and the methods.
lzh_data_bytes() {
    python3 - "$1" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
at, total, methods = 0, 0, {}
while at < len(b) and b[at] != 0:
    method = b[at + 2:at + 7].decode()
    packed = struct.unpack_from("<I", b, at + 7)[0]
    level = b[at + 20]
    if level == 2:
        data = at + struct.unpack_from("<H", b, at)[0]
    else:
        data = at + b[at] + 2
        if level == 1:
            extension = struct.unpack_from("<H", b, data - 2)[0]
            while extension:
                packed -= extension
                data += extension
                extension = struct.unpack_from("<H", b, data - 2)[0]
    methods[method] = methods.get(method, 0) + 1
    total += packed
    at = data + packed
print(total, " ".join("%s:%d" % m for m in sorted(methods.items())))
PY
}

one_set() {  # NAME FILE... (names in the tree)
    local name=$1; shift
    local list=$WORK/$name.files
    printf '%s\n' "$@" >"$list"
    local bytes
    bytes=$(cd "$TREE" && cat "$@" | wc -c)
    local lha="cd $TREE && xargs -a $list taskset -c $CPU lha co5q $WORK/$name.lzh"
    local fresh="rm -f $WORK/$name.lzh $WORK/$name.lh5"
    sh -c "$fresh && $lha" >/dev/null
    read -r lha_bytes lha_methods < <(lzh_data_bytes "$WORK/$name.lzh")
    echo
    echo "$name: $# files, $bytes bytes; lha $lha_bytes bytes of lh5 data ($lha_methods)"
    for parse in lazy optimal; do
        local ours="cd $TREE && xargs -a $list taskset -c $CPU $BENCH $parse encode $WORK/$name.lh5"
        read -r _ our_bytes < <(cd "$TREE" && xargs -a "$list" "$BENCH" $parse lzh "$WORK/$name.ours.lzh")
        # Every stream back from lhasa and from our decoder.
        rm -rf "$WORK/x" && mkdir "$WORK/x"
        lhasa tq "$WORK/$name.ours.lzh" >/dev/null
        lhasa xqfw="$WORK/x" "$WORK/$name.ours.lzh" >/dev/null
        for file in "$@"; do
            cmp -s "$TREE/$file" "$WORK/x/$file" ||
                { echo "lh5-encode-bench: lhasa gives $file ($parse) back wrong" >&2; exit 1; }
        done
        (cd "$TREE" && xargs -a "$list" "$BENCH" $parse check)
        read -r a b ratio low high < <(bench/paired.py "$PAIRS" "$ours" "$lha" "$fresh")
        printf '  %-7s %10d bytes, ours/lha %.4f; %7.3f s against lha %7.3f s: %.2fx lha'"'"'s speed (pairs %.2f-%.2f); lhasa and ours expand every stream right\n' \
            "$parse" "$our_bytes" "$(python3 -c "print($our_bytes / $lha_bytes)")" "$a" "$b" \
            "$ratio" "$low" "$high"
    done
}

mapfile -t ALL < <(cd "$TREE" && ls | LC_ALL=C sort)
mapfile -t TEXT < <(cd "$TREE" && ls -- *.txt | LC_ALL=C sort)
one_set corpus "${ALL[@]}"
one_set text "${TEXT[@]}"

if [ "$CALLGRIND" = 1 ] && command -v valgrind >/dev/null 2>&1; then
    head -c 2097152 "$CORPUS/single/corpus.bin" >"$WORK/slice"
    echo
    for parse in lazy optimal; do
        valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.out" \
            "$BENCH" $parse encode "$WORK/slice.lh5" "$WORK/slice" >/dev/null 2>&1
        instructions=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$WORK/cg.out")
        python3 -c "print('callgrind, $parse: %.1f instructions per input byte (whole run, 2 MiB slice of the corpus)' % ($instructions / 2097152))"
    done
fi
