#!/usr/bin/env bash
# Removal benchmark: setup.exe /U /Q removes a product of N one-byte files in one folder under
# Wine, as its uninstall log lists them, against Wine's "rmdir /s /q" of the same folder, in paired
# alternating runs: each round runs every measurement once, in the same order (rmdir, removal with
# a log written just before, removal with a log an hour old), each on a freshly made folder and
# log, and a figure is the median over the rounds (at least 7) of the per-round ratio to rmdir.
# The two removals differ only in the log's age: Wine's profile functions parse a file younger
# than about 2 s again on every call, which a removal that reads its log once does not notice.
#
# usage: bench/remove/remove-bench.sh [-r ROUNDS] [-n "10000 40000 100000"] [-R "SIZES"]
#                                     [-o OTHER-SETUP.EXE]
#   -R: the sizes at which rmdir runs too (default: all; Wine's rmdir of a large folder takes
#   minutes); -o: a second setup program (another build) removes every product too, right after
#   the first one in the same rounds, and its figures follow (as "other").
# Needs the Windows build (setup, keepdesk, the stand-in uninstaller), by default build/windows
# (BENCH_WINDOWS_BUILD names another), Wine, Xvfb, python3 and bc.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ROUNDS=7
SIZES="10000 40000 100000"
OTHER=""
RMDIR_SIZES=""
while getopts "r:n:R:o:" opt; do
    case $opt in
        r) ROUNDS=$OPTARG ;;
        n) SIZES=$OPTARG ;;
        R) RMDIR_SIZES=$OPTARG ;;
        o) OTHER=$(realpath "$OPTARG") ;;
        *) sed -n '2,17p' "$0"; exit 2 ;;
    esac
done
RMDIR_SIZES=${RMDIR_SIZES:-$SIZES}
WINDOWS_BUILD=${BENCH_WINDOWS_BUILD:-$ROOT/build/windows}
SETUP_EXE=$WINDOWS_BUILD/src/app/pages/setup.exe
KEEPDESK=$WINDOWS_BUILD/tests/wine/keepdesk.exe
STAND_IN=$WINDOWS_BUILD/tests/e2e/_virodir.exe
[ -f "$SETUP_EXE" ] && [ -f "$KEEPDESK" ] && [ -f "$STAND_IN" ] ||
    { echo "build setup, keepdesk and the stand-in uninstaller (Windows) first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/remove-bench.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM

export TANDRIL_WINE_ROOT=${TANDRIL_WINE_ROOT:-/tmp/wine-remove}
source "$ROOT/scripts/wine-env.sh"
wine_clone_prefix "$WORK/prefix"
DRIVE_C=$WINEPREFIX/drive_c
Xvfb :$(( 500 + RANDOM % 300 )) -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$(ps -o args= -p "$XVFB" | awk '{print substr($2, 2)}')
sleep 1
cp "$KEEPDESK" "$DRIVE_C/keepdesk.exe"
cp "$STAND_IN" "$DRIVE_C/windows/system32/_virodir.exe"
wine_keep_alive 'C:\keepdesk.exe'
mkdir -p "$DRIVE_C/SETUP" "$DRIVE_C/SETUP-O"
cp "$SETUP_EXE" "$DRIVE_C/SETUP/setup.exe"
[ -z "$OTHER" ] || cp "$OTHER" "$DRIVE_C/SETUP-O/setup.exe"

# make_product N AGE: C:\BENCH with N files and the uninstall log that lists them, written by the
# install's own rules (CR LF lines, one record a file); AGE "old" dates the log an hour back.
make_product() {
    python3 - "$DRIVE_C" "$1" <<'PY'
import os, sys
drive, n = sys.argv[1], int(sys.argv[2])
folder = os.path.join(drive, "BENCH")
os.makedirs(folder, exist_ok=True)
lines = ["[Bench]"]
for i in range(n):
    name = "F%07d.DAT" % i
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"x")
    lines.append(name + "=0|1|0")
lines += ["[destinations]", "0=\\BENCH|-1|C:\\BENCH\\", "[groups]", "Bench=Bench|Files|1|1|1",
          "[targets]", "[program group]", 'name="Bench"']
with open(os.path.join(drive, "windows", "mvktd.log"), "w", newline="\r\n") as f:
    f.write("\n".join(lines) + "\n")
PY
    if [ "$2" = old ]; then touch -d '1 hour ago' "$DRIVE_C/windows/mvktd.log"; fi
    sync
}

seconds() { date +%s.%N; }
# timed NAME N AGE COMMAND...: one wall time of COMMAND on a fresh product of N files, appended
# to $WORK/times.NAME; the folder must be gone afterwards.
timed() {
    local name=$1 n=$2 age=$3 start end status=0
    shift 3
    rm -rf "$DRIVE_C/BENCH"
    make_product "$n" "$age"
    start=$(seconds)
    "$@" >/dev/null 2>&1 </dev/null || status=$?
    end=$(seconds)
    [ "$status" = 0 ] || { echo "$name failed with $status" >&2; exit 1; }
    [ ! -e "$DRIVE_C/BENCH" ] || { echo "$name left C:\\BENCH" >&2; exit 1; }
    echo "$end - $start" | bc >>"$WORK/times.$name"
}
removal() { timed "$1" "$2" "$3" wine "C:\\$4\\setup.exe" /U /Q; }

for _ in $(seq 1 "$ROUNDS"); do
    for n in $SIZES; do
        case " $RMDIR_SIZES " in
            *" $n "*) timed "rmdir-$n" "$n" old wine cmd /c rmdir /s /q 'C:\BENCH' ;;
        esac
        removal "fresh-$n" "$n" fresh SETUP
        removal "old-$n" "$n" old SETUP
        [ -z "$OTHER" ] && continue
        removal "fresh-$n-o" "$n" fresh SETUP-O
        removal "old-$n-o" "$n" old SETUP-O
    done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
med() { median <"$WORK/times.$1"; }
# ratio A B: the median of the per-round ratios A/B
ratio() { paste "$WORK/times.$1" "$WORK/times.$2" | awk '{print $1 / $2}' | median; }
list() { tr '\n' ' ' <"$WORK/times.$1"; }

echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')), $(wine --version), $ROUNDS rounds"
report() { # report SUFFIX LABEL
    local o=$1
    echo "== $2"
    for n in $SIZES; do
        if [ -f "$WORK/times.rmdir-$n" ]; then
            printf '%7d records: rmdir %7.3f s | fresh log %7.3f s, ratio %.3f | old log %7.3f s, ratio %.3f | fresh/old %.3f\n' \
                "$n" "$(med "rmdir-$n")" "$(med "fresh-$n$o")" "$(ratio "fresh-$n$o" "rmdir-$n")" \
                "$(med "old-$n$o")" "$(ratio "old-$n$o" "rmdir-$n")" "$(ratio "fresh-$n$o" "old-$n$o")"
            printf '         runs: rmdir %s\n' "$(list "rmdir-$n")"
        else
            printf '%7d records: fresh log %7.3f s | old log %7.3f s | fresh/old %.3f\n' "$n" \
                "$(med "fresh-$n$o")" "$(med "old-$n$o")" "$(ratio "fresh-$n$o" "old-$n$o")"
        fi
        printf '         runs: fresh %s| old %s\n' "$(list "fresh-$n$o")" "$(list "old-$n$o")"
    done
}
report "" "$SETUP_EXE"
[ -z "$OTHER" ] || report -o "other: $OTHER"
