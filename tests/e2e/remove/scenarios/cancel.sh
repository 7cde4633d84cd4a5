#!/usr/bin/env bash
# Cancel while files are removed asks whether to leave. No: the removal goes on and reaches page
# 1547. Yes: files, items and folders are still removed, but the run ends on page 116 with the
# exit code of a cancelled run (5) and the registry entries stay. The log holds a few thousand
# entries of missing files, and the robot holds the program on the removing page while it clicks
# Cancel, so that the click comes while files are still being removed however fast that goes.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../remove_lib.sh"

# cancel_run ANSWER_BUTTON LAST_PAGE_PATTERN EXIT
cancel_run() {
    install_product
    remove_fixture many <<'FIXTURE'
destination 0 \PROD -1 C:\PROD\
many Samples 2000 0
FIXTURE
    local command
    command=$(uninstall_command)
    e2e_robot "$(e2e_script "cancel-$1" <<ROBOT
launch "$(robot_quote "$command")"
page "Removing Morvek Tandril"
click 1
hold "Morvek Tandril Setup" 1031 "C:\\\\PROD\\\\*"
click 2
thaw
page "Morvek Tandril Setup" -1 "*Do you really want to exit Setup?"
click $1
page "Morvek Tandril Setup" -1 "$2"
click 1
exit $3
ROBOT
)" 'C:\PROD\SETUP.EXE' || e2e_fail "cancel answered $1: the run did not go as expected"
    for file in "${PRODUCT_FILES[@]}"; do expect_absent "$DRIVE_C/$file"; done
    for folder in "${PRODUCT_FOLDERS[@]}"; do expect_absent "$DRIVE_C/$folder"; done
    for item in "${PRODUCT_ITEMS[@]}"; do expect_absent "$GROUP_DIR/$item"; done
}

cancel_run 7 "*has been removed from your computer.*" 0  # No
! reg_key_exists "$UNINSTALL_KEY" || e2e_fail "No: the Uninstall key stays"
! reg_key_exists "$APP_PATHS_KEY" || e2e_fail "No: the App Paths key stays"

cancel_run 6 "*NOT been properly installed*" 5  # Yes
reg_key_exists "$UNINSTALL_KEY" || e2e_fail "Yes: the Uninstall key is gone"
reg_key_exists "$APP_PATHS_KEY" || e2e_fail "Yes: the App Paths key is gone"
e2e_log "cancel answered No finished the removal; answered Yes kept the registry entries"
