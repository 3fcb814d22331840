#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD=${VYX_TEST_BUILD:-build/test}
JOBS=${JOBS:-$(nproc)}
# -g1: the line tables and function names a sanitizer's report needs, at a
# fraction of the compile time of full debug information. A compiler warning
# fails the build (VYX_WERROR=OFF in the environment lets a build go on).
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_TESTS=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVYX_WERROR="${VYX_WERROR:-ON}" >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$BUILD"
ctest --output-on-failure -j "$JOBS" "$@"
