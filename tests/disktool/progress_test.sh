#!/usr/bin/env bash
# disktool's progress bar: under a pseudo-terminal build, check, test and extract draw a bar (bytes
# done, total, rate) rewritten in place on one line; into a pipe they print only their normal
# lines, the same ones. Also help, --version and the exit codes. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
cd "$WORK"

fail() { echo "FAIL: $*" >&2; exit 1; }

head -c 3000000 /dev/urandom > noise.bin
printf '[destinations]\n0 = \\X\n[groups]\nP = a | b | 1 | 1 | 1\n[files]\nnoise.bin = P | 0 | DATA.AR1 | zlib\n' > set.manifest
# on_terminal NAME COMMAND...: output under a pseudo-terminal (script), with CR LF made LF.
on_terminal() {
    local name=$1
    shift
    script -qfec "$(printf '%q ' "$@")" /dev/null > "$name.tty" || fail "$name on a terminal"
    sed -i 's/\r$//' "$name.tty"
}
in_pipe() {
    local name=$1
    shift
    "$@" 2>&1 | cat > "$name.pipe"
}
# The bar: "\r[###...] 1.2 MB of 2.9 MB  5.0 MB/s\e[K", erased with "\r\e[K".
strip_bar() { sed -E $'s/\r\\[[#.]*\\] [^\e]* of [^\e]*\e\\[K//g; s/\r\e\\[K//g'; }

on_terminal build "$DISKTOOL" build set.manifest out
in_pipe build "$DISKTOOL" build set.manifest out-pipe
on_terminal check "$DISKTOOL" check out
in_pipe check "$DISKTOOL" check out
on_terminal test "$DISKTOOL" test out/DISK01/DATA.AR1
in_pipe test "$DISKTOOL" test out/DISK01/DATA.AR1
on_terminal extract "$DISKTOOL" extract out/DISK01/DATA.AR1 got
in_pipe extract "$DISKTOOL" extract out/DISK01/DATA.AR1 got-pipe
for name in build check test extract; do
    grep -qE $'\r\\[#{30}\\] 2\\.9 MB of 2\\.9 MB  [0-9.]+ [KMG]?B/s\e\\[K' "$name.tty" ||
        fail "$name draws no bar on a terminal: $(od -c "$name.tty" | head -5)"
    if grep -q $'\r\|\e' "$name.pipe"; then fail "$name writes a bar into a pipe: $(od -c "$name.pipe" | head)"; fi
    # The same normal lines either way (the folder names differ for build and extract).
    diff <(strip_bar < "$name.tty" | sed 's/out-pipe/out/; s/got-pipe/got/') \
         <(sed 's/out-pipe/out/; s/got-pipe/got/' "$name.pipe") ||
        fail "$name prints other lines on a terminal than into a pipe"
done

# help, --version and the exit codes.
"$DISKTOOL" --version | grep -qx 'disktool [0-9]*\.[0-9]*\.[0-9]*' || fail "--version"
"$DISKTOOL" help check | grep -q '^usage: disktool check SETDIR' || fail "help check"
"$DISKTOOL" help | grep -q 'Exit codes: 0' || fail "help"
for usage in "help nosuch" "check" "check a b" "build onlyone" "nosuch"; do
    status=0
    # shellcheck disable=SC2086  # the words of the call
    "$DISKTOOL" $usage > /dev/null 2>&1 || status=$?
    [ $status = 2 ] || fail "disktool $usage: exit $status, not 2"
done
echo "disktool progress: all checks passed"
