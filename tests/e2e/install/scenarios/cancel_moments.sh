#!/usr/bin/env bash
# Cancel at any moment of the copy is answered: a first run times the copy page from its
# appearance to its end; then Cancel is pressed at 20 delays spread over that time (and a little
# past it) and answered Yes. Each time either the page took the press, and then the question
# appears and the run ends on page 116, or the page had gone before the press and the install
# completed. A press the page took and then dropped fails the run; one it took leaves the machine
# as the run found it. The copy holds large members (many blocks), many small ones (moments
# between members) and ends with small plain files that have no block of 4096 bytes, where a press
# used to be lost.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
for i in 1 2 3 4; do product_file "big/STORED$i.BIN" 40000000 noise; done
for i in 1 2; do product_file "big/PACKED$i.TXT" 6000000 text; done
for i in $(seq -w 1 12); do product_file "small/SMALL$i.TXT" 300 text; done
for i in $(seq -w 1 150); do product_file "many/MANY$i.TXT" 9000 text; done
{
    cat <<'MANIFEST'
[destinations]
0 = \TANDRIL | -1
[groups]
Program = Program files | The program | 1 | 1 | 1
[targets]
[files]
big/STORED1.BIN = Program | 0 | DATA.AR1 | stored
big/PACKED1.TXT = Program | 0 | DATA.AR1 | zlib
big/STORED2.BIN = Program | 0 | DATA.AR1 | stored
big/STORED3.BIN = Program | 0 | plain
big/PACKED2.TXT = Program | 0 | DATA.AR1 | zlib
big/STORED4.BIN = Program | 0 | DATA.AR1 | stored
MANIFEST
    for i in $(seq -w 1 150); do echo "many/MANY$i.TXT = Program | 0 | MANY.AR1 | zlib"; done
    for i in $(seq -w 1 12); do echo "small/SMALL$i.TXT = Program | 0 | plain"; done
} | build_set 200000000
map_drive A "$SET_DIR/DISK01"
W=$E2E_WORK

complete() {
    cat <<'ROBOT'
page "Morvek Tandril Setup" -1 "*Installation is complete*"
click 1
exit 0
ROBOT
}
millis() { date +%s%3N -r "$1"; }

# Timed twice: the later runs find the files of an earlier one in place.
copy_ms=0
for run in 1 2; do
    script=$({ robot_to_copy_page; echo "signal $W/shown"; echo gone; echo "signal $W/ended"; complete; } |
        e2e_script timing)
    e2e_robot "$script" 'A:\setup.exe' >/dev/null || e2e_fail "the run without Cancel failed"
    ms=$(( $(millis "$W/ended") - $(millis "$W/shown") ))
    [ "$ms" -le "$copy_ms" ] || copy_ms=$ms
done
[ "$copy_ms" -gt 300 ] || e2e_fail "the copy took only $copy_ms ms: too short to aim at"
e2e_log "the copy page is shown for $copy_ms ms"

taken=0 late=0
for i in $(seq 0 19); do
    delay=$(( i * (copy_ms * 12 / 10) / 19 ))
    script=$({ robot_to_copy_page; echo "sleep $delay"; echo "press 2 late"; e2e_cancel_yes; echo end
               echo "label late"; complete; } | e2e_script "cancel-$i")
    state=$(machine_state)
    output=$(e2e_robot "$script" 'A:\setup.exe' 2>&1) ||
        e2e_fail "Cancel after $delay ms: $(printf '%s\n' "$output" | tail -3)"
    if grep -q "robot: pressed 2" <<<"$output"; then
        taken=$((taken + 1))
        expect_no_temporary_files "$INSTALL_DIR"
        # The earlier install is there as it was: the cancelled run undid all it did over it.
        expect_machine_state "$state" "Cancel after $delay ms"
    else
        late=$((late + 1))
    fi
done
e2e_log "Cancel answered $taken times, pressed after the copy $late times"
[ "$taken" -gt 0 ] || e2e_fail "no press reached the copy page"
e2e_log "passed"
