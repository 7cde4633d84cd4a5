#!/usr/bin/env bash
# Runs every test: checks the C++ formatting, builds the native, the sanitizer and the Windows
# configurations, runs the native unit tests plainly and under ASan+UBSan, then the Windows unit,
# Win32 and end-to-end tests under Wine in a private prefix with a private Xvfb display, then a
# short run of each fuzz target. Exits non-zero on the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

stage() { printf '\n== %s\n' "$*"; }

stage "C++ formatting (clang-format, the repository's .clang-format)"
# C++ sources only: CMake files, scripts and the string table are not C++.
find src tools tests fuzz bench -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 |
    xargs -0 clang-format --dry-run --Werror

stage "native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$JOBS"
ctest --test-dir build/native --output-on-failure -j "$JOBS"

stage "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/native-asan --output-on-failure -j "$JOBS"

stage "Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$JOBS"

stage "Windows tests under Wine"
source scripts/wine-env.sh
wine_prepare_prefix
# The prepared prefix stays untouched as the template that every e2e scenario copies; the unit and
# Win32 tests run in a copy of their own.
export TANDRIL_TEMPLATE_PREFIX="$WINEPREFIX"
wine_clone_prefix "$TANDRIL_WINE_ROOT/tests"
wine_start_display
trap wine_stop EXIT
wine_keep_alive build/windows/tests/wine/keepdesk.exe
ctest --test-dir build/windows --output-on-failure -j "$JOBS" --timeout 300
wine_stop
trap - EXIT

if command -v clang++ >/dev/null 2>&1 && [ -d fuzz ] && [ -f fuzz/CMakeLists.txt ]; then
    stage "fuzz build (every target, under clang) and a short run of each fuzz target"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$JOBS"
    scripts/run-fuzz.sh "${FUZZ_SECONDS:-15}"
fi

stage "all tests passed"
