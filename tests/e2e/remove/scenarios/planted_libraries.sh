#!/usr/bin/env bash
# Libraries planted under system libraries' names (shcore, shlwapi, comdlg32, version, ctl3d32),
# each writing a marker file when it is loaded, never load into the setup: not beside setup.exe on
# the media during an install that opens the Browse dialog, not beside SETUP.EXE in the product's
# folder during a removal. Both runs are made with Wine's default settings and again with Wine told
# to prefer a library beside the program, as Windows does (all but version.dll, which Wine's own
# user32 imports before any code of the program runs; on Windows user32 is a known DLL). The
# control program, beside the same plants, loads each of them by name.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"
: "${PLANT_CONTROL:?}" "${PLANTED_DLL_DIR:?}"

PLANTS=(shcore.dll shlwapi.dll comdlg32.dll version.dll ctl3d32.dll)
CONTROL_OVERRIDES="$WINEDLLOVERRIDES;shcore,shlwapi,comdlg32,version,ctl3d32=n,b"
LIKE_WINDOWS="$WINEDLLOVERRIDES;shcore,shlwapi,comdlg32,ctl3d32=n,b"
plant() { for dll in "${PLANTS[@]}"; do cp "$PLANTED_DLL_DIR/$dll" "$1/"; done; }
# expect_no_marker SETTING FOLDER...: no plant in the folders was loaded.
expect_no_marker() {
    local setting=$1 found
    shift
    found=$(find "$@" -name '*.dll.loaded' 2>/dev/null)
    [ -z "$found" ] || e2e_fail "$setting: planted libraries were loaded: $found"
}

disk=$(e2e_disk A '[destinations]
0=\TANDRIL|-1|
[groups]
Program=Program files|The program|1|1|1')
plant "$disk"

# The control: each plant is a library that loads and leaves its marker.
cp "$PLANT_CONTROL" "$disk/plant_control.exe"
(cd "$disk" && WINEDLLOVERRIDES="$CONTROL_OVERRIDES" wine plant_control.exe "${PLANTS[@]}" </dev/null) ||
    e2e_fail "the control could not load the plants"
for dll in "${PLANTS[@]}"; do
    [ -e "$disk/$dll.loaded" ] || e2e_fail "control: $dll left no marker"
done
rm -f "$disk"/*.loaded "$disk/plant_control.exe"

install_script=$({ cat <<'ROBOT'
timeout 30000
start
page "Welcome"
click 1
page "Select Directory" 1001 "C:\\TANDRIL"
click 4
page "Open"
click 2
gone
page "Select Directory"
click 2
ROBOT
e2e_cancel_yes; } | e2e_script install)
for setting in default like-windows; do
    overrides=$WINEDLLOVERRIDES
    [ "$setting" = default ] || overrides=$LIKE_WINDOWS
    WINEDLLOVERRIDES="$overrides" e2e_robot "$install_script" 'A:\setup.exe' ||
        e2e_fail "$setting: the install with Browse did not go as expected"
    expect_no_marker "install ($setting)" "$disk" "$DRIVE_C"

    install_product
    plant "$DRIVE_C/PROD"
    WINEDLLOVERRIDES="$overrides" remove_product
    expect_no_marker "removal ($setting)" "$disk" "$DRIVE_C"
done
e2e_log "no planted library was loaded"
