#!/usr/bin/env bash
# scripts/screenshots.sh in this scenario's prefix and display: a picture of every page of an
# install, a removal and the error dialog, each checked for the backdrop, a page in the middle of
# the screen and many colours (the transient pages held by the robot's freeze).
source "$(dirname "$0")/../../e2e_lib.sh"
if [ ! -x "${NATIVE_DISKTOOL:-}" ]; then
    e2e_log "skipped: no native disktool at '${NATIVE_DISKTOOL:-}'"
    exit 77
fi
SCREENSHOTS_SKIP_DEPS=1 SCREENSHOTS_SKIP_BUILD=1 SCREENSHOTS_PREFIX_READY=1 \
    SCREENSHOTS_WORK="$E2E_WORK/screenshots" SCREENSHOTS_OUT="$E2E_WORK/pictures" \
    DISKTOOL="$NATIVE_DISKTOOL" bash "$E2E_ROOT/scripts/screenshots.sh" >"$E2E_WORK/shots.log" 2>&1 ||
    e2e_fail "$(cat "$E2E_WORK/shots.log")"
[ "$(ls "$E2E_WORK/pictures" | wc -l)" = 12 ] || e2e_fail "pictures: $(ls "$E2E_WORK/pictures")"
e2e_log "passed"
