#!/usr/bin/env bash
# Runs the fuzz targets: each over its seeds, then for SECONDS of fuzzing.
#   fuzz/run.sh SECONDS [TARGET...]
# Without VYX_FUZZ_BUILD the targets are built first in build/fuzz with
# clang-16. New inputs go to <build>/fuzz-work/<target>, crashes beside them.
# Prints runs per target; the exit status is 1 when any target crashed.
set -uo pipefail
SECONDS_EACH=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${VYX_FUZZ_BUILD:-}
if [ -z "$BUILD" ]; then
  BUILD="$ROOT/build/fuzz"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DVYX_SANITIZE=ON -DVYX_TESTS=OFF -DVYX_FUZZ=ON >/dev/null || exit 1
  cmake --build "$BUILD" -j "${JOBS:-3}" >/dev/null || exit 1
fi
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  for f in "$BUILD"/fuzz/fuzz_*; do [ -x "$f" ] && TARGETS+=("$(basename "$f")"); done
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

crashed=0
for t in "${TARGETS[@]}"; do
  bin="$BUILD/fuzz/$t"
  seeds="$ROOT/fuzz/corpus/${t#fuzz_}"
  work="$BUILD/fuzz-work/$t"
  mkdir -p "$work/new" "$work/crashes"
  if [ ! -x "$bin" ]; then echo "$t: not built"; crashed=1; continue; fi
  log="$work/last.log"
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
         -artifact_prefix="$work/crashes/" "$work/new" "$seeds" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ $rc -ne 0 ]; then
    crashed=1
    echo "$t: crashed after ${runs:-?} runs (log $log)"
    tail -40 "$log"
  else
    echo "$t: ${runs:-0} runs, 0 crashes"
  fi
done
exit $crashed
