# Sourced by the Wine benchmarks (bench/install/*.sh, bench/remove/*.sh): the options they share,
# a work folder removed at the end, a private 32-bit prefix cloned from the test template with its
# own Xvfb display and one idle GUI process, and the timing and median helpers.
#
# The sourcing script sets BENCH_NAME (the work folder's prefix) and may define
# bench_option LETTER VALUE for options of its own; then it calls
#   bench_parse_options "LETTERS" "$@"    (getopts letters besides -r ROUNDS and -o OTHER)
#   bench_start                           (the work folder: $WORK)
#   bench_start_wine                      ($WINEPREFIX, $DRIVE_C, $DISPLAY; keepdesk.exe running)
# Every figure is the median over the rounds; a ratio is the median of the rounds' own ratios,
# so that the machine's drift moves both sides of a round alike.

BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROUNDS=7
OTHER=""
WINDOWS_BUILD=${BENCH_WINDOWS_BUILD:-$BENCH_ROOT/build/windows}
NATIVE_BUILD=${BENCH_NATIVE_BUILD:-$BENCH_ROOT/build/native}
SETUP_EXE=$WINDOWS_BUILD/src/app/pages/setup.exe
KEEPDESK=$WINDOWS_BUILD/tests/wine/keepdesk.exe
DISKTOOL=$NATIVE_BUILD/tools/disktool/disktool

# The comment block after the first line of the benchmark script.
bench_usage() { awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; }

bench_parse_options() {
    local letters=$1 opt
    shift
    OPTIND=1
    while getopts "r:o:$letters" opt; do
        case $opt in
            r) ROUNDS=$OPTARG ;;
            o) OTHER=$(realpath "$OPTARG") ;;
            \? | :) bench_usage >&2; exit 2 ;;
            *) bench_option "$opt" "${OPTARG:-}" ;;
        esac
    done
    case $ROUNDS in '' | *[!0-9]* | 0) echo "rounds must be a positive number" >&2; exit 2 ;; esac
    [ "$ROUNDS" -ge 7 ] || echo "note: $ROUNDS rounds; a figure wants at least 7" >&2
}

# bench_need FILE...: each file is built (or present), else the benchmark cannot run.
bench_need() {
    local f
    for f in "$@"; do
        [ -f "$f" ] || { echo "missing $f: build the windows and native presets first" >&2; exit 2; }
    done
}

bench_stop() {
    if [ -n "${BENCH_PREFIX_CLONED:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
    if [ -n "${BENCH_XVFB:-}" ]; then kill "$BENCH_XVFB" 2>/dev/null || true; fi
    if [ -n "${WORK:-}" ]; then rm -rf "$WORK"; fi
}

bench_start() {
    WORK=$(mktemp -d "/tmp/${BENCH_NAME:-wine-bench}.XXXXXX")
    trap bench_stop EXIT
    trap 'exit 1' INT TERM
}

bench_start_wine() {
    # The template prefix is the worktree's own, so that benchmarks of two checkouts never prepare
    # one template at the same time.
    export TANDRIL_WINE_ROOT=${TANDRIL_WINE_ROOT:-$BENCH_ROOT/build/bench-wine}
    # shellcheck source=../scripts/wine-env.sh
    source "$BENCH_ROOT/scripts/wine-env.sh"
    wine_clone_prefix "$WORK/prefix" || { echo "no Wine prefix" >&2; exit 2; }
    BENCH_PREFIX_CLONED=1
    DRIVE_C=$WINEPREFIX/drive_c
    # Xvfb picks a free display itself and writes its number.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
    BENCH_XVFB=$!
    local _
    for _ in $(seq 1 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.05
    done
    [ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
    export DISPLAY=":$(head -n1 "$WORK/display")"
    cp "$KEEPDESK" "$DRIVE_C/keepdesk.exe"
    wine_keep_alive 'C:\keepdesk.exe'
}

bench_machine() {
    echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $(wine --version), $ROUNDS rounds, load $(cut -d' ' -f1-3 /proc/loadavg)"
}

# bench_time NAME COMMAND...: one wall time of COMMAND (its output thrown away, the page cache
# written back first), appended to $WORK/times.NAME; a failing command ends the benchmark with
# its exit code.
bench_time() {
    local name=$1 start end status=0
    shift
    sync
    start=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1 </dev/null || status=$?
    end=${EPOCHREALTIME/./}
    if [ "$status" != 0 ]; then
        echo "$name failed with exit code $status" >&2
        exit 1
    fi
    printf '%d.%06d\n' $(((end - start) / 1000000)) $(((end - start) % 1000000)) >>"$WORK/times.$name"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
med() { median <"$WORK/times.$1"; }
# ratio A B: the median of the per-round ratios A/B
ratio() { paste "$WORK/times.$1" "$WORK/times.$2" | awk '{print $1 / $2}' | median; }
# slope A B UNITS: the median over rounds of (B - A) / UNITS
slope() { paste "$WORK/times.$1" "$WORK/times.$2" | awk -v u="$3" '{print ($2 - $1) / u}' | median; }
# spread A B: the smallest and largest per-round ratio A/B
spread() {
    paste "$WORK/times.$1" "$WORK/times.$2" | awk '{r = $1 / $2; if (NR == 1 || r < lo) lo = r;
        if (NR == 1 || r > hi) hi = r} END {printf "%.3f-%.3f", lo, hi}'
}
list() { tr '\n' ' ' <"$WORK/times.$1"; }
