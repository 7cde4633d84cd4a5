#!/usr/bin/env bash
# Archive benchmarks: each figure is a whole process against a reference process in the same run,
# in alternating pairs (A, B, A, B ...), the median of PAIRS pairs, plus callgrind instruction
# counts of the same whole runs. The data is the corpus tree of make-corpus.sh (64 MiB, 623 files).
#   lh5   `disktool extract` of an archive holding, member by member, the lh5 data that `lha` made
#         of each file, against `lhasa x` of lha's own .lzh archive
#   zlib  `disktool extract` of an archive of the files compressed by zlib at level 6, against a
#         plain inflate loop with 1 MiB buffers writing the same files (archive_bench inflate-pack)
#         and against `libdeflate-gunzip` of the same deflate data as .gz files; and the decoder
#         alone, memory to memory (archive_bench expand-pack), with and without the entry CRC, also
#         against libdeflate's decoder with and without its CRC-32 (libdeflate_pack)
#   CRC   the entry CRC as the processor allows (bit planes folded by carry-less multiply) against
#         its table way, natively and in the i686 build
#   Wine  in the i686 build that setup.exe is made with: the entry CRC against zlib's crc32 in the
#         same build, and each codec alone (memory to memory, the largest member) as shipped (small
#         code, the archive library at full speed) against the same built all at full speed; the
#         size of setup.exe by section and what fills it
# Every expansion is compared with the tree before it is timed. Work files live in BENCH_TMPDIR
# (tmpfs by default) so that disk writes do not decide the race.
#
# usage: bench/archive-bench.sh
#   PAIRS=7  CORPUS_MIB=64  BENCH_TMPDIR=/dev/shm  CALLGRIND=1  WINDOWS=1
#   MAKE_CORPUS=/work/shared/bench/make-corpus.sh (or CORPUS_DIR= a tree it made before)
# Needs lha (jlha-utils), lhasa, libdeflate-gunzip (libdeflate-tools), libdeflate-dev, python3, valgrind (CALLGRIND=0 skips it) and, for the Wine part
# (WINDOWS=0 skips it), MinGW-w64 and wine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PAIRS=${PAIRS:-7}
CALLGRIND=${CALLGRIND:-1}
WINDOWS=${WINDOWS:-1}
MAKE_CORPUS=${MAKE_CORPUS:-/work/shared/bench/make-corpus.sh}
BUILD=build/bench
WORK=$(mktemp -d "${BENCH_TMPDIR:-/dev/shm}/archive-bench.XXXXXX" 2>/dev/null || mktemp -d)
cleanup() {
    if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
     "load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
     "$(git rev-parse --short HEAD 2>/dev/null || echo '?')"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target archive_bench disktool libdeflate_pack >/dev/null
BENCH=$ROOT/$BUILD/bench/archive_bench
DISKTOOL=$ROOT/$BUILD/tools/disktool/disktool

# ---- Data --------------------------------------------------------------------------------------
CORPUS=${CORPUS_DIR:-$WORK/corpus}
[ -n "${CORPUS_DIR:-}" ] || "$MAKE_CORPUS" -s "${CORPUS_MIB:-64}" -o "$CORPUS" -q >/dev/null
TREE=$CORPUS/tree
SIZE=$(du -sb --apparent-size "$TREE" | cut -f1)
FILES=$(ls "$TREE" | wc -l)
(cd "$TREE" && ls | LC_ALL=C sort | xargs lha co5q "$WORK/tree.lzh" >/dev/null)
bench/archive_members.py "$TREE" "$WORK/tree.lzh" "$WORK"
"$BENCH" make-archive "$WORK/lzh.list" "$WORK/lzh.AR1"
"$BENCH" make-archive "$WORK/zlib.list" "$WORK/zlib.AR1"
"$BENCH" make-pack "$WORK/zlib.list" "$WORK/zlib.pack"
# The same deflate data as .gz files: gzip's header, the data, its CRC-32 and size.
GZ=$WORK/gz
mkdir "$GZ"
python3 - "$WORK/stored" "$TREE" "$GZ" <<'PY'
import os, struct, sys, zlib
stored, tree, out = sys.argv[1:4]
for name in os.listdir(tree):
    data = open(os.path.join(tree, name), "rb").read()
    deflate = open(os.path.join(stored, name + ".zz"), "rb").read()[2:-4]
    with open(os.path.join(out, name + ".gz"), "wb") as f:
        f.write(b"\x1f\x8b\x08\0\0\0\0\0\0\xff" + deflate +
                struct.pack("<II", zlib.crc32(data), len(data) & 0xFFFFFFFF))
PY
echo "data: $FILES files, $SIZE bytes ($(cat "$CORPUS/DIGEST" 2>/dev/null || echo "$TREE"));" \
     "lh5 by lha $(stat -c %s "$WORK/tree.lzh") bytes, zlib level 6 $(stat -c %s "$WORK/zlib.pack") bytes"

OUT=$WORK/out
fresh="rm -rf $OUT && mkdir $OUT && find $GZ -type f ! -name '*.gz' -delete"
ours_lzh="$DISKTOOL extract $WORK/lzh.AR1 $OUT >/dev/null"
ref_lzh="lhasa xqfw=$OUT $WORK/tree.lzh"
ours_zlib="$DISKTOOL extract $WORK/zlib.AR1 $OUT >/dev/null"
ref_zlib="$BENCH inflate-pack $WORK/zlib.pack $OUT"
ref_gunzip="libdeflate-gunzip -k $GZ/*.gz"
for command in "$ours_lzh" "$ref_lzh" "$ours_zlib" "$ref_zlib"; do
    sh -c "$fresh && $command"
    diff -r "$OUT" "$TREE" >/dev/null || { echo "archive-bench: wrong output of: $command" >&2; exit 1; }
done
sh -c "$fresh && $ref_gunzip"
for name in $(ls "$TREE"); do
    cmp -s "$GZ/$name" "$TREE/$name" || { echo "archive-bench: wrong output of libdeflate-gunzip" >&2; exit 1; }
done

# ---- Native, whole processes -------------------------------------------------------------------
figure() {  # NAME 'A' 'B' [PREPARE]: paired times, B/A the speed of A in units of B's
    local name=$1; shift
    read -r a b ratio low high < <(bench/paired.py "$PAIRS" "$@")
    printf '%-46s %9.4f %9.4f   %6.2fx  (pairs %.2f-%.2f)\n' "$name" "$a" "$b" "$ratio" "$low" "$high"
}
echo
echo "median of $PAIRS alternating pairs      ours (s)   ref (s)   speed vs ref"
figure "lh5: disktool extract vs lhasa x" "$ours_lzh" "$ref_lzh" "$fresh"
figure "zlib: disktool extract vs inflate loop" "$ours_zlib" "$ref_zlib" "$fresh"
figure "zlib: disktool extract vs libdeflate-gunzip" "$ours_zlib" "$ref_gunzip" "$fresh"

# The decoder alone, memory to memory, on every stream of the pack: best of 5 passes, without and
# with the entry CRC of its output (archive_bench expand-pack).
read -r alone bytes _ < <("$BENCH" expand-pack "$WORK/zlib.pack" 5)
read -r withCrc _ _ < <("$BENCH" expand-pack "$WORK/zlib.pack" 5 crc)
python3 -c "print('zlib decoder alone, memory to memory: %.0f MB/s; with the entry CRC %.0f MB/s' % (
    $bytes / $alone / 1e6, $bytes / $withCrc / 1e6))"
# The same against libdeflate's decoder, without and with its CRC-32 (bench/libdeflate_pack.cpp),
# paired: what is left between the two decoders and between the two checks, without any files.
LIBDEFLATE_PACK=$ROOT/$BUILD/bench/libdeflate_pack
read -r ours ref ratio low high < <(FIGURE=printed bench/paired.py "$PAIRS" \
    "$BENCH expand-pack $WORK/zlib.pack 3" "$LIBDEFLATE_PACK $WORK/zlib.pack 3")
printf '%-46s %9.4f %9.4f   %6.2fx  (pairs %.2f-%.2f)\n' "zlib decoders alone, memory to memory" \
    "$ours" "$ref" "$ratio" "$low" "$high"
read -r ours ref ratio low high < <(FIGURE=printed bench/paired.py "$PAIRS" \
    "$BENCH expand-pack $WORK/zlib.pack 3 crc" "$LIBDEFLATE_PACK $WORK/zlib.pack 3 crc32")
printf '%-46s %9.4f %9.4f   %6.2fx  (pairs %.2f-%.2f)\n' "the same, each with its CRC" \
    "$ours" "$ref" "$ratio" "$low" "$high"

# The entry CRC as the processor allows against its table way, 64 MiB at once, best of 5 passes.
read -r ours ref ratio low high < <(FIGURE=printed bench/paired.py "$PAIRS" \
    "$BENCH crc 64 5" "$BENCH crc 64 5 tables")
python3 -c "print('entry CRC %.0f MB/s, by its tables %.0f MB/s: %.2fx (pairs %.2f-%.2f)' % (
    67108864 / $ours / 1e6, 67108864 / $ref / 1e6, $ratio, $low, $high))"

if [ "$CALLGRIND" = 1 ] && command -v valgrind >/dev/null 2>&1; then
    instructions() {  # instructions of one whole run of a program under callgrind
        sh -c "$fresh"
        valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.out" "$@" >/dev/null 2>&1
        sed -n 's/^summary: \([0-9]*\).*/\1/p' "$WORK/cg.out"
    }
    per() { python3 -c "print('%.1f' % ($1 / $SIZE))"; }
    ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
    i_lzh=$(instructions "$DISKTOOL" extract "$WORK/lzh.AR1" "$OUT")
    i_lhasa=$(instructions lhasa "xqfw=$OUT" "$WORK/tree.lzh")
    i_zlib=$(instructions "$DISKTOOL" extract "$WORK/zlib.AR1" "$OUT")
    i_loop=$(instructions "$BENCH" inflate-pack "$WORK/zlib.pack" "$OUT")
    i_gunzip=$(instructions libdeflate-gunzip -k "$GZ"/*.gz)
    echo
    echo "callgrind, whole runs, instructions per output byte:"
    printf '  lh5   ours %6s   lhasa %6s   %sx fewer\n' "$(per "$i_lzh")" "$(per "$i_lhasa")" "$(ratio "$i_lhasa" "$i_lzh")"
    printf '  zlib  ours %6s   loop  %6s   %sx\n' "$(per "$i_zlib")" "$(per "$i_loop")" "$(ratio "$i_loop" "$i_zlib")"
    printf '  zlib  ours %6s   libdeflate-gunzip %6s   %sx\n' "$(per "$i_zlib")" "$(per "$i_gunzip")" "$(ratio "$i_gunzip" "$i_zlib")"
fi

# ---- i686 under Wine ---------------------------------------------------------------------------
if [ "$WINDOWS" = 1 ] && command -v wine >/dev/null 2>&1; then
    WIN=build/bench-windows
    WIN_FULL=build/bench-windows-full
    cmake --no-warn-unused-cli -S . -B "$WIN" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$WIN" --target archive_bench setup >/dev/null
    cmake --no-warn-unused-cli -S . -B "$WIN_FULL" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
          -DCMAKE_BUILD_TYPE=Release -DTANDRIL_SMALL_CODE=OFF >/dev/null
    cmake --build "$WIN_FULL" --target archive_bench >/dev/null
    export TANDRIL_WINE_ROOT=$ROOT/build/bench-wine
    source scripts/wine-env.sh
    wine_prepare_prefix
    wineserver -p >/dev/null 2>&1 </dev/null  # one server for all runs: no start-up in the times
    cp "$WIN/bench/archive_bench.exe" "$WORK/small.exe"
    cp "$WIN_FULL/bench/archive_bench.exe" "$WORK/full.exe"
    # The largest lh5 member and the zlib stream of the same file, for the codecs alone.
    read -r lh5 content name < <(awk '$1 == 3 {print $2, $3, $4}' "$WORK/lzh.list" |
        while read -r s c n; do echo "$(stat -c %s "$c") $s $c $n"; done | sort -n | tail -1 |
        cut -d' ' -f2-)
    expanded=$(stat -c %s "$content")
    cp "$lh5" "$WORK/member.lh5"
    cp "$WORK/stored/$name.zz" "$WORK/member.zz"
    cd "$WORK"  # relative paths: the same names for Windows programs
    echo
    echo "i686 build under Wine, median of $PAIRS alternating pairs"
    read -r ours ref ratio low high < <(FIGURE=printed "$ROOT/bench/paired.py" "$PAIRS" \
        "wine small.exe crc 64 5" "wine small.exe crc 64 5 zlib")
    python3 -c "print('  entry CRC %.0f MB/s, zlib crc32 %.0f MB/s: %.2fx (pairs %.2f-%.2f)' % (
        67108864 / $ours / 1e6, 67108864 / $ref / 1e6, $ratio, $low, $high))"
    read -r ours ref ratio low high < <(FIGURE=printed "$ROOT/bench/paired.py" "$PAIRS" \
        "wine small.exe crc 64 5" "wine small.exe crc 64 5 tables")
    python3 -c "print('  entry CRC %.0f MB/s, by its tables %.0f MB/s: %.2fx (pairs %.2f-%.2f)' % (
        67108864 / $ours / 1e6, 67108864 / $ref / 1e6, $ratio, $low, $high))"
    for method in 3 4; do
        stream=member.lh5
        [ "$method" = 4 ] && stream=member.zz
        read -r small full ratio low high < <(FIGURE=printed "$ROOT/bench/paired.py" "$PAIRS" \
            "wine small.exe decode $method $stream $expanded 20" \
            "wine full.exe decode $method $stream $expanded 20")
        python3 -c "print('  method $method codec alone ($name, $expanded bytes): as shipped %.0f MB/s, all at full speed %.0f MB/s: %.2fx (pairs %.2f-%.2f)' % (
            $expanded / $small / 1e6, $expanded / $full / 1e6, $ratio, $low, $high))"
    done
    cd "$ROOT"
    echo
    python3 bench/image_size.py "$WIN/src/app/pages/setup.exe" "$WIN/src/app/pages/setup.exe.map"
fi
