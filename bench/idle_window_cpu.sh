#!/usr/bin/env bash
# The CPU an idle main window costs, against mpv's idle window on the same X
# server: each program started as the user starts it, its window mapped and
# settled, then its CPU time (all its threads, nanoseconds from the kernel's
# scheduler counts) over a span of idle seconds. Pairs alternate their order;
# the medians and their ratio are printed.
#   bench/idle_window_cpu.sh [path/to/vyx] [pairs] [seconds]
#                            (default build/release/vyx, 5 pairs, 10 s)
#   VYX_BENCH_LOAD=N   N busy loops run meanwhile (a machine under load)
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM=${1:-build/release/vyx}
PAIRS=${2:-5}
SPAN=${3:-10}
SETTLE=3
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM" >&2; exit 2; }
command -v mpv >/dev/null || { echo "mpv missing (scripts/setup.sh)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool missing (scripts/setup.sh)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
fi

WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
for ((i = 0; i < ${VYX_BENCH_LOAD:-0}; i++)); do
  (while :; do :; done) &
  PIDS+=($!)
done

# Nanoseconds of CPU of every thread of process $1.
cpu_ns() {
  local sum=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$t" 2>/dev/null || continue
    sum=$((sum + ns))
  done
  echo "$sum"
}

# Starts "$@" in the background, waits for its window and the settling
# time, and prints its CPU milliseconds per idle second; ends it then.
idle_cost() {
  "$@" >/dev/null 2>&1 &
  local pid=$!
  if ! timeout 60 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo -1
    return
  fi
  sleep "$SETTLE"
  local a b
  a=$(cpu_ns "$pid")
  sleep "$SPAN"
  b=$(cpu_ns "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v s="$SPAN" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 / s }'
}

run_vyx() {
  local dir="$WORK/vyx-$1"
  mkdir -p "$dir/config" "$dir/run"
  chmod 700 "$dir/run"
  idle_cost env VYX_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/config/data" XDG_RUNTIME_DIR="$dir/run" \
    "$PROGRAM" --bench-start
}
run_mpv() { idle_cost mpv --idle --force-window --no-config --ao=null; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

vyx_ms=() mpv_ms=()
for ((i = 1; i <= PAIRS; i++)); do
  if ((i % 2)); then
    vyx_ms+=("$(run_vyx "$i")")
    mpv_ms+=("$(run_mpv)")
  else
    mpv_ms+=("$(run_mpv)")
    vyx_ms+=("$(run_vyx "$i")")
  fi
done
vyx_median=$(printf '%s\n' "${vyx_ms[@]}" | median)
mpv_median=$(printf '%s\n' "${mpv_ms[@]}" | median)
echo "vyx idle main window: ${vyx_ms[*]} ms CPU per second (median $vyx_median)"
echo "mpv idle window:      ${mpv_ms[*]} ms CPU per second (median $mpv_median)"
awk -v a="$vyx_median" -v b="$mpv_median" \
  'BEGIN { printf "idle main window / mpv idle window: ratio %.2f (target <= 1.0)\n", (b > 0 ? a / b : 0) }'
