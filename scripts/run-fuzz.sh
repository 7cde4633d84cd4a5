#!/usr/bin/env bash
# Runs each fuzz target for SECONDS (default 20) from its seed corpus in fuzz/corpus/<target>.
# Builds the fuzz targets of the `fuzz` preset first. New corpus entries go to
# build/fuzz/corpus/<target>, crash inputs to build/fuzz/artifacts/. Every target runs, and each
# must run its whole time: the script exits non-zero when a target finds a crash, a hang or a
# sanitizer report (the targets are built not to recover from one), or ends before its time.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-20}
BUILD=${FUZZ_BUILD_DIR:-build/fuzz}
TARGETS=(lzh_decoder lzh_encoder archive_reader deflate_decoder ini_document command_line)

# Builds only the fuzz targets (ninja makes this a no-op when they are current).
if [ ! -f "$BUILD/build.ninja" ]; then cmake --preset fuzz >/dev/null; fi
cmake --build "$BUILD" --target "${TARGETS[@]/#/fuzz_}"

mkdir -p "$BUILD/artifacts"
status=0
for t in "${TARGETS[@]}"; do
    work="$BUILD/corpus/$t"
    mkdir -p "$work"
    echo "== fuzz_$t for ${SECONDS_EACH}s"
    if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$BUILD/artifacts/$t-" -print_final_stats=1 \
        "$work" "fuzz/corpus/$t" > "$BUILD/artifacts/$t.log" 2>&1; then
        echo "fuzz_$t FAILED; see $BUILD/artifacts/$t.log" >&2
        tail -40 "$BUILD/artifacts/$t.log" >&2
        status=1
    else
        # libFuzzer ends with "Done N runs in S second(s)".
        ran=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' "$BUILD/artifacts/$t.log" | tail -1)
        if [ -z "$ran" ] || [ "${ran#* }" -lt "$SECONDS_EACH" ]; then
            echo "fuzz_$t stopped early (${ran:-no final line}); see $BUILD/artifacts/$t.log" >&2
            status=1
        else
            echo "fuzz_$t: ${ran% *} runs in ${ran#* } s"
        fi
    fi
done
exit $status
