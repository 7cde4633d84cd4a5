#!/usr/bin/env bash
# Expands the same data with our code and with reference tools and prints the ratios:
#   - lh5: our member expansion (archive reader + LzhCodec, to a file) vs lhasa extracting the same
#     lh5 data from the .lzh archive that jlha made;
#   - zlib: our member expansion (archive reader + ZLibCodec, to a file) vs a plain inflate loop
#     with 1 MiB buffers (fread, inflate, fwrite);
#   - the entry CRC in MB/s.
# Times are the best of RUNS runs; instruction counts come from callgrind on a smaller slice.
# Needs jlha, lhasa, python3 and (for the instruction counts) valgrind. Usage: bench/archive-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-5}
MEGABYTES=${MEGABYTES:-16}
BUILD=${BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" --target archive_bench >/dev/null
BENCH="$BUILD/bench/archive_bench"
WORK=$(mktemp -d "${BENCH_TMPDIR:-/dev/shm}/archive-bench.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# ---- Data: text and binaries from this machine, the same for every tool ----------------------
python3 - "$WORK/corpus.bin" "$MEGABYTES" <<'PY'
import glob, os, sys
out, megabytes = sys.argv[1], int(sys.argv[2])
half = megabytes << 19
def gather(patterns, limit):
    data = bytearray()
    for pattern in patterns:
        for path in sorted(glob.glob(pattern, recursive=True)):
            if len(data) >= limit:
                return bytes(data[:limit])
            try:
                if os.path.isfile(path) and not os.path.islink(path):
                    data += open(path, "rb").read()
            except OSError:
                pass
    return bytes(data[:limit])
text = gather(["/usr/share/doc/**/copyright", "/usr/include/**/*.h", "/usr/share/perl/**/*.pm"], half)
binary = gather(["/usr/lib/x86_64-linux-gnu/*.so*", "/usr/bin/*"], half)
open(out, "wb").write(text + binary)
PY
SIZE=$(stat -c %s "$WORK/corpus.bin")
head -c $((SIZE / 8)) "$WORK/corpus.bin" > "$WORK/slice.bin"

lzh_payload() {  # .lzh archive -> raw lh5 data of its first member (header levels 0-2)
    python3 - "$1" "$2" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
assert b[2:7] == b"-lh5-", b[2:7]
packed, level = struct.unpack_from("<I", b, 7)[0], b[20]
if level == 2:
    offset = struct.unpack_from("<H", b, 0)[0]
else:
    offset = b[0] + 2
    if level == 1:
        nxt = struct.unpack_from("<H", b, offset - 2)[0]
        while nxt:
            packed -= nxt; offset += nxt
            nxt = struct.unpack_from("<H", b, offset - 2)[0]
open(sys.argv[2], "wb").write(b[offset:offset + packed])
PY
}
zlib_stream() { python3 -c 'import sys, zlib; open(sys.argv[2], "wb").write(zlib.compress(open(sys.argv[1], "rb").read(), 6))' "$1" "$2"; }

for name in corpus slice; do
    (cd "$WORK" && jlha co5q "$name.lzh" "$name.bin" >/dev/null)
    lzh_payload "$WORK/$name.lzh" "$WORK/$name.lh5"
    zlib_stream "$WORK/$name.bin" "$WORK/$name.zz"
    "$BENCH" make-archive 3 "$WORK/$name.lh5" "$WORK/$name.bin" "$WORK/$name-lzh.AR1"
    "$BENCH" make-archive 4 "$WORK/$name.zz" "$WORK/$name.bin" "$WORK/$name-zlib.AR1"
done

best_of() {  # best wall time in seconds of RUNS runs of a command
    local best=""
    for _ in $(seq "$RUNS"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        local t=$(( end - start ))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    python3 -c "print(${best} / 1e9)"
}
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
mbs() { python3 -c "print('%.0f' % ($2 / $1 / 1e6))"; }

ours_lzh=$("$BENCH" extract "$WORK/corpus-lzh.AR1" "$WORK/out.bin" "$RUNS" | cut -d' ' -f1)
cmp "$WORK/out.bin" "$WORK/corpus.bin"
mkdir -p "$WORK/lhasa"
lhasa_lzh=$(best_of lhasa "xqfw=$WORK/lhasa" "$WORK/corpus.lzh")
cmp "$WORK/lhasa/corpus.bin" "$WORK/corpus.bin"
ours_zlib=$("$BENCH" extract "$WORK/corpus-zlib.AR1" "$WORK/out.bin" "$RUNS" | cut -d' ' -f1)
cmp "$WORK/out.bin" "$WORK/corpus.bin"
plain_zlib=$("$BENCH" inflate "$WORK/corpus.zz" "$WORK/out2.bin" "$RUNS" | cut -d' ' -f1)
cmp "$WORK/out2.bin" "$WORK/corpus.bin"
crc_zlib=$("$BENCH" inflate "$WORK/corpus.zz" "$WORK/out2.bin" "$RUNS" crc | cut -d' ' -f1)
decode_lzh=$("$BENCH" decode "$WORK/corpus.lh5" "$SIZE" "$RUNS" | cut -d' ' -f1)
crc=$("$BENCH" crc 256 "$RUNS")

echo "data: $SIZE bytes (text and binaries), lh5 $(stat -c %s "$WORK/corpus.lh5") bytes, zlib $(stat -c %s "$WORK/corpus.zz") bytes"
printf '%-44s %10s %10s %8s\n' "" "ours (s)" "ref (s)" "ratio"
printf '%-44s %10.4f %10.4f %7sx\n' "lh5 expansion vs lhasa" "$ours_lzh" "$lhasa_lzh" "$(ratio "$lhasa_lzh" "$ours_lzh")"
printf '%-44s %10.4f %10.4f %7sx\n' "zlib member vs inflate loop (1 MiB buffers)" "$ours_zlib" "$plain_zlib" "$(ratio "$plain_zlib" "$ours_zlib")"
printf '%-44s %10.4f %10.4f %7sx\n' "zlib member vs inflate loop + entry CRC" "$ours_zlib" "$crc_zlib" "$(ratio "$crc_zlib" "$ours_zlib")"
printf '%-44s %10.4f %10.4f %7sx\n' "lh5 decoder alone (memory) vs lhasa" "$decode_lzh" "$lhasa_lzh" "$(ratio "$lhasa_lzh" "$decode_lzh")"
printf '%-44s %10s MB/s\n' "entry CRC" "$(mbs $(echo "$crc" | cut -d' ' -f1) $(echo "$crc" | cut -d' ' -f2))"
echo "lh5 ours: $(mbs "$ours_lzh" "$SIZE") MB/s, lhasa: $(mbs "$lhasa_lzh" "$SIZE") MB/s; zlib ours: $(mbs "$ours_zlib" "$SIZE") MB/s, loop: $(mbs "$plain_zlib" "$SIZE") MB/s"

if command -v valgrind >/dev/null 2>&1; then
    instructions() {  # total instructions of one run under callgrind
        valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.out" "$@" >/dev/null 2>&1
        sed -n 's/^summary: \([0-9]*\).*/\1/p' "$WORK/cg.out"
    }
    SLICE=$(stat -c %s "$WORK/slice.bin")
    mkdir -p "$WORK/lhasa-cg"
    i_lzh=$(instructions "$BENCH" extract "$WORK/slice-lzh.AR1" "$WORK/out.bin" 1)
    i_lhasa=$(instructions lhasa "xqfw=$WORK/lhasa-cg" "$WORK/slice.lzh")
    i_zlib=$(instructions "$BENCH" extract "$WORK/slice-zlib.AR1" "$WORK/out.bin" 1)
    i_loop=$(instructions "$BENCH" inflate "$WORK/slice.zz" "$WORK/out2.bin" 1)
    per() { python3 -c "print('%.1f' % ($1 / $2))"; }
    echo "callgrind on $SLICE bytes (instructions per output byte, whole process):"
    printf '  lh5   ours %6s   lhasa %6s   ratio %sx\n' "$(per "$i_lzh" "$SLICE")" "$(per "$i_lhasa" "$SLICE")" "$(ratio "$i_lhasa" "$i_lzh")"
    printf '  zlib  ours %6s   loop  %6s   ratio %sx\n' "$(per "$i_zlib" "$SLICE")" "$(per "$i_loop" "$SLICE")" "$(ratio "$i_loop" "$i_zlib")"
fi
