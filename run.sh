#!/usr/bin/env bash
# Sets up, builds the program optimised and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
BUILD=build/release
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVYX_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target vyx
exec "$BUILD/vyx" "$@"
