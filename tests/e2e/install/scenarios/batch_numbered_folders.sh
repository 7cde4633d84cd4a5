#!/usr/bin/env bash
# Option B from a copy of the diskettes on the hard disk (DISK01, DISK02, ... side by side): no
# page waits, no diskette is asked for, and the install is complete with the default group name.
source "$(dirname "$0")/../../e2e_lib.sh"
source "$(dirname "$0")/../install_lib.sh"
source "$(dirname "$0")/../standard_set.sh"
[ -d "$SET_DIR/DISK02" ] || e2e_fail "the set should span diskettes"
install_batch_from_folders
check_standard_install "Morvek Quillon"
e2e_log "passed"
