#!/usr/bin/env bash
# disktool's progress bar: under a pseudo-terminal build, check, test and extract draw a bar (bytes
# done, total, rate) rewritten in place on one line of standard error; into a pipe, with standard
# error elsewhere or with --quiet they print only their normal lines, the same ones. Also the
# help made from each command's option table, --version, and the usage errors with their exit
# code. Usage: SCRIPT DISKTOOL
set -euo pipefail
DISKTOOL=$(realpath "$1")
source "$(dirname "$0")/test_lib.sh"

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

# The bar is drawn on standard error: with that elsewhere, or with --quiet, a terminal shows only
# the normal lines.
script -qfec "$(printf '%q ' "$DISKTOOL" test out/DISK01/DATA.AR1) 2>/dev/null" /dev/null > test-noerr.tty
script -qfec "$(printf '%q ' "$DISKTOOL" test --quiet out/DISK01/DATA.AR1)" /dev/null > test-quiet.tty
for name in test-noerr test-quiet; do
    sed -i 's/\r$//' "$name.tty"
    if grep -q $'\r\|\e' "$name.tty"; then fail "$name draws a bar: $(od -c "$name.tty" | head)"; fi
    diff "$name.tty" test.pipe || fail "$name prints other lines"
done

# help, --version and the exit codes.
"$DISKTOOL" --version | grep -qx 'disktool [0-9]*\.[0-9]*\.[0-9]*' || fail "--version"
"$DISKTOOL" help | grep -q 'Exit codes: 0' || fail "help"
for command in build init list test extract plan check; do
    "$DISKTOOL" help $command > help.txt || fail "help $command"
    grep -q "^usage: disktool $command " help.txt || fail "help $command has no usage line"
    "$DISKTOOL" $command --help | cmp -s - help.txt || fail "$command --help differs from help $command"
    "$DISKTOOL" $command -h > /dev/null || fail "$command -h"
    # Every option the help lists is one the command takes: given with a value where the help
    # shows one, none is an unknown option (the missing operands are the usage error).
    grep -oE '^  --[a-z-]+( [^ ]+)?' help.txt > options.txt
    [ -s options.txt ] || fail "help $command lists no option"
    while read -r option value; do
        [ -n "$value" ] && value=1
        # shellcheck disable=SC2086  # an empty value is no word
        "$DISKTOOL" $command $option $value > /dev/null 2> err.txt && fail "$command $option ran without operands"
        if grep -q 'unknown option' err.txt; then fail "help $command lists $option, which $command refuses"; fi
        tr '\n' ' ' < err.txt | grep -qF "[$option" || fail "$command: usage line without $option"
    done < options.txt
done
# Usage errors exit 2 and name what was wrong.
while IFS='|' read -r call message; do
    status=0
    # shellcheck disable=SC2086  # the words of the call
    "$DISKTOOL" $call > /dev/null 2> err.txt || status=$?
    [ $status = 2 ] || fail "disktool $call: exit $status, not 2"
    grep -qF -- "$message" err.txt || fail "disktool $call: no '$message' in: $(cat err.txt)"
done <<'CASES'
frobnicate|unknown command 'frobnicate'
--frobnicate|unknown option '--frobnicate'
help nosuch|unknown command 'nosuch'
check|missing SETDIR
check a b|unexpected argument 'b'
build onlyone|missing OUTDIR
build m o --frob|unknown option --frob
build m o -x|unknown option -x
build m o --level 10|--level needs a number 1 to 9, not '10'
build m o --jobs 0|--jobs needs a number 1 to 256, not '0'
build m o --capacity 12k|--capacity needs a positive number, not '12k'
build m o --capacity -5|--capacity needs a positive number, not '-5'
build m o --capacity|--capacity needs a value (BYTES)
build m o --images=yes|--images takes no value
plan p --main|--main needs a value
CASES
# --name=value is --name value.
"$DISKTOOL" build set.manifest out-eq --cluster=1 --quiet > /dev/null 2>&1 || fail "--cluster=1"
echo "disktool progress: all checks passed"
