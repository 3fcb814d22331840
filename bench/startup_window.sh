#!/usr/bin/env bash
# Start to the main window mapped, against mpv opening its idle window on the
# same X server, in pairs whose order alternates (a slow spell of the machine
# falls on both sides): the median of seven pairs per case, and the ratio.
#   bench/startup_window.sh [path/to/vyx] [pairs]   (default build/release/vyx, 7)
#   VYX_WINDOW_WAIT=path   the helper that starts a command and sees its first
#                          window mapped (default bench_first_window_wait of the
#                          build beside the program, or of build/bench)
#   VYX_BENCH_LOAD=N   N busy loops run meanwhile (a machine under load)
# Cases:
#   fresh   no settings and no kept tool answers: a first start on the
#           machine (its settings reset pauses on purpose, as every first start)
#   tool    settings written before, no kept tool answers (a new ffmpeg)
#   seeded  settings and tool answers written by an earlier start
# Each start gets its own runtime folder (no hand-over to another instance).
# A word that is no file suppresses the splash, so the first window is the
# main window.
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM=${1:-build/release/vyx}
PAIRS=${2:-7}
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM (run ./run.sh --headless first)" >&2; exit 2; }
WAITER=${VYX_WINDOW_WAIT:-$(dirname "$PROGRAM")/bench/bench_first_window_wait}
[ -x "$WAITER" ] || WAITER=build/bench/bench/bench_first_window_wait
[ -x "$WAITER" ] || { echo "no $WAITER (build the bench_first_window_wait target)" >&2; exit 2; }
command -v mpv >/dev/null || { echo "mpv missing (scripts/setup.sh)" >&2; exit 2; }
# shellcheck source=bench/script_setup.sh
source bench/script_setup.sh

# Milliseconds from the start of the command to its first window mapped (the
# helper ends the command then; -1 when none came within 60 s).
measure() { "$WAITER" --timeout 60 "$@"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
largest() { sort -n | tail -1; }

# vyx with the settings folder $1 (answers kept there too) and runtime folder $2.
run_vyx() {
  mkdir -p "$1" "$2"
  chmod 700 "$2"
  measure env VYX_CONFIG_HOME="$1" XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$2" "$PROGRAM" --bench-start
}
run_mpv() { measure mpv --idle --force-window --no-config --ao=null; }

# The settings folder of start $2 in case $1.
config_of() {
  case $1 in
    fresh) echo "$WORK/fresh-$2" ;;
    tool)
      rm -rf "$WORK/tool-$2"
      cp -a "$WORK/settings-only" "$WORK/tool-$2"
      echo "$WORK/tool-$2" ;;
    seeded) echo "$WORK/seeded" ;;
  esac
}

# One unmeasured start writes the settings and, once the window shows, the
# tool's answers: it runs until they are there.
seed() {
  mkdir -p "$WORK/seeded" "$WORK/run-seed"
  chmod 700 "$WORK/run-seed"
  env VYX_CONFIG_HOME="$WORK/seeded" XDG_DATA_HOME="$WORK/seeded/data" XDG_RUNTIME_DIR="$WORK/run-seed" \
    "$PROGRAM" --bench-start >/dev/null 2>&1 &
  local pid=$! i
  for ((i = 0; i < 600; i++)); do
    compgen -G "$WORK/seeded/tool-answers-*.txt" >/dev/null && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  compgen -G "$WORK/seeded/tool-answers-*.txt" >/dev/null || { echo "the seeding start kept no tool answers" >&2; exit 2; }
}
seed
cp -a "$WORK/seeded" "$WORK/settings-only"
rm -f "$WORK/settings-only"/tool-answers-*

for case in fresh tool seeded; do
  vyx_times=() mpv_times=()
  for ((i = 1; i <= PAIRS; i++)); do
    config=$(config_of "$case" "$i")
    if ((i % 2)); then
      vyx_times+=("$(run_vyx "$config" "$WORK/run-$case-$i")")
      mpv_times+=("$(run_mpv)")
    else
      mpv_times+=("$(run_mpv)")
      vyx_times+=("$(run_vyx "$config" "$WORK/run-$case-$i")")
    fi
  done
  vyx_median=$(printf '%s\n' "${vyx_times[@]}" | median)
  mpv_median=$(printf '%s\n' "${mpv_times[@]}" | median)
  vyx_max=$(printf '%s\n' "${vyx_times[@]}" | largest)
  echo "$case: vyx main window ${vyx_times[*]} ms (median $vyx_median, longest $vyx_max)"
  echo "$case: mpv idle window ${mpv_times[*]} ms (median $mpv_median)"
  awk -v c="$case" -v a="$vyx_median" -v b="$mpv_median" \
    'BEGIN { printf "%s: ratio %.2f (target <= 0.5)\n", c, (b > 0 ? a / b : 0) }'
done
