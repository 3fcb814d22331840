#!/usr/bin/env bash
# Start to the main window mapped, against mpv opening its idle window on the
# same X server, in pairs whose order alternates (a slow spell of the machine
# falls on both sides): the median of seven pairs per case, and the ratio.
#   bench/startup_window.sh [path/to/vyx] [pairs]   (default build/release/vyx, 7)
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
command -v xdotool >/dev/null || { echo "xdotool missing (scripts/setup.sh)" >&2; exit 2; }
command -v mpv >/dev/null || { echo "mpv missing (scripts/setup.sh)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

WORK=$(mktemp -d)
LOADERS=()
cleanup() {
  for p in "${LOADERS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
for ((i = 0; i < ${VYX_BENCH_LOAD:-0}; i++)); do
  (while :; do :; done) &
  LOADERS+=($!)
done

# Milliseconds from the start of the command to its first visible window.
measure() {
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  timeout 60 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null || true
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
largest() { sort -n | tail -1; }

# vyx with the settings folder $1 (answers kept there too) and runtime folder $2.
run_vyx() {
  mkdir -p "$1" "$2"
  chmod 700 "$2"
  exec env VYX_CONFIG_HOME="$1" XDG_DATA_HOME="$1/data" XDG_RUNTIME_DIR="$2" "$PROGRAM" --bench-start
}
run_mpv() { exec mpv --idle --force-window --no-config --ao=null; }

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

# One unmeasured start writes the settings and the tool's answers.
measure run_vyx "$WORK/seeded" "$WORK/run-seed" >/dev/null
cp -a "$WORK/seeded" "$WORK/settings-only"
rm -f "$WORK/settings-only"/tool-answers-*

for case in fresh tool seeded; do
  vyx_times=() mpv_times=()
  for ((i = 1; i <= PAIRS; i++)); do
    config=$(config_of "$case" "$i")
    if ((i % 2)); then
      vyx_times+=("$(measure run_vyx "$config" "$WORK/run-$case-$i")")
      mpv_times+=("$(measure run_mpv)")
    else
      mpv_times+=("$(measure run_mpv)")
      vyx_times+=("$(measure run_vyx "$config" "$WORK/run-$case-$i")")
    fi
  done
  vyx_median=$(printf '%s\n' "${vyx_times[@]}" | median)
  mpv_median=$(printf '%s\n' "${mpv_times[@]}" | median)
  vyx_max=$(printf '%s\n' "${vyx_times[@]}" | largest)
  echo "$case: vyx main window ${vyx_times[*]} ms (median $vyx_median, longest $vyx_max)"
  echo "$case: mpv idle window ${mpv_times[*]} ms (median $mpv_median)"
  awk -v c="$case" -v a="$vyx_median" -v b="$mpv_median" \
    'BEGIN { printf "%s: ratio %.2f (target <= 1.0)\n", c, (b > 0 ? a / b : 0) }'
done
