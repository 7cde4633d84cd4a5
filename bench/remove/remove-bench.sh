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
# (BENCH_WINDOWS_BUILD names another), Wine, Xvfb, and python3.
set -euo pipefail
BENCH_NAME=remove-bench
source "$(dirname "$0")/../wine-bench.sh"
SIZES="10000 40000 100000"
RMDIR_SIZES=""
bench_option() {
    case $1 in
        n) SIZES=$2 ;;
        R) RMDIR_SIZES=$2 ;;
    esac
}
bench_parse_options "n:R:" "$@"
RMDIR_SIZES=${RMDIR_SIZES:-$SIZES}
STAND_IN=$WINDOWS_BUILD/tests/e2e/_virodir.exe
bench_need "$SETUP_EXE" "$KEEPDESK" "$STAND_IN"

bench_start
bench_start_wine
cp "$STAND_IN" "$DRIVE_C/windows/system32/_virodir.exe"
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

# timed NAME N AGE COMMAND...: one wall time of COMMAND on a fresh product of N files, appended
# to $WORK/times.NAME; the folder must be gone afterwards.
timed() {
    local name=$1 n=$2 age=$3
    shift 3
    rm -rf "$DRIVE_C/BENCH"
    make_product "$n" "$age"
    bench_time "$name" "$@"
    [ ! -e "$DRIVE_C/BENCH" ] || { echo "$name left C:\\BENCH" >&2; exit 1; }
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

bench_machine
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
