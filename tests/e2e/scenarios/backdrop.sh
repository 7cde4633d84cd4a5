#!/usr/bin/env bash
# The backdrop behind page 102: a red-to-black ramp, one row at a time (row y of h rows has red
# 255 - (255 * y) / h), and the title in white over a black shadow near the top-left corner.
source "$(dirname "$0")/../e2e_lib.sh"
e2e_disk A >/dev/null
rect="$E2E_WORK/backdrop.txt"
ready="$E2E_WORK/ready"
shot_done="$E2E_WORK/shot-done"
script=$(e2e_script backdrop <<ROBOT
start
page "Welcome"
sleep 300
backdrop $rect
signal $ready
waitfile $shot_done
click 2
$(e2e_cancel_yes)
ROBOT
)
e2e_robot_start "$script" 'A:\setup.exe'
if ! e2e_wait_file "$ready" 30; then
    e2e_robot_wait || true
    e2e_fail "the robot did not reach page 102"
fi
shot="$E2E_WORK/backdrop.png"
e2e_screenshot "$shot"
touch "$shot_done"
e2e_robot_wait
read -r left top width height < <(tr -d "\r" <"$rect")
e2e_log "client area at $left,$top, $width x $height"
[ "$height" -gt 100 ] || e2e_fail "the backdrop is not maximised ($width x $height)"

x=$(( left + width - 20 ))  # right of the page and the title
for y in 0 1 $(( height / 4 )) $(( height / 2 )) $(( height * 3 / 4 )) $(( height - 1 )); do
    expected="$(( 255 - (255 * y) / height )),0,0"
    actual=$(e2e_pixel "$shot" "$x" $(( top + y )))
    [ "$actual" = "$expected" ] || e2e_fail "row $y: $actual, wanted $expected"
done
e2e_log "ramp rows match"

# The title: white letters and their black shadow in the band at the top left.
band="$E2E_WORK/title.png"
convert "$shot" -crop 500x70+$(( left ))+$(( top )) +repage "$band"
white=$(convert "$band" -fill black +opaque white -format '%[fx:mean]' info:)
black=$(convert "$band" -fill white +opaque black -negate -format '%[fx:mean]' info:)
e2e_log "title band: white $white, black $black"
awk -v w="$white" -v b="$black" 'BEGIN { exit !(w > 0.02 && b > 0.02) }' ||
    e2e_fail "no title in white over a black shadow"
# Beside the title the band is the ramp only.
empty=$(convert "$shot" -crop 200x70+$(( left + width - 220 ))+$(( top )) +repage \
    -fill black +opaque white -format '%[fx:mean]' info:)
awk -v w="$empty" 'BEGIN { exit !(w == 0) }' || e2e_fail "white pixels away from the title"
