#!/usr/bin/env bash
# The CPU an idle main window costs, against mpv's idle window on the same X
# server: each program started as the user starts it, its window mapped and
# settled, then its CPU time (each of its threads, nanoseconds from the
# kernel's scheduler counts) over a span of idle seconds. Pairs alternate
# their order; the medians and their ratio are printed.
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
# shellcheck source=bench/script_setup.sh
source bench/script_setup.sh

# "thread nanoseconds" for every thread of process $1: its CPU time so far.
cpu_ns() {
  local t ns
  for t in /proc/"$1"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null || continue
    echo "${t##*/} $ns"
  done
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
  cpu_ns "$pid" >"$WORK/before"
  sleep "$SPAN"
  cpu_ns "$pid" >"$WORK/after"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Per thread: what it took since the first look (all of it for a thread
  # started since); a thread that ended meanwhile is not counted.
  awk -v s="$SPAN" 'NR == FNR { before[$1] = $2; next } { sum += $2 - (($1 in before) ? before[$1] : 0) }
    END { printf "%.2f\n", sum / 1e6 / s }' "$WORK/before" "$WORK/after"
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
