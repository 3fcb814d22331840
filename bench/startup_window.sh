#!/usr/bin/env bash
# Start to the main window mapped, against mpv opening its idle window on the
# same X server: the median of five starts each, in one run, and the ratio.
#   bench/startup_window.sh [path/to/vyx]     (default build/release/vyx)
# The starts measured are everyday starts: one unmeasured first start writes
# the settings (a new build's reset pauses on purpose), then each start gets
# its own runtime folder (no hand-over to another instance). A word that is
# no file suppresses the splash, so the first window is the main window.
set -euo pipefail
cd "$(dirname "$0")/.."
PROGRAM=${1:-build/release/vyx}
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM (run ./run.sh --headless first)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool missing (scripts/setup.sh)" >&2; exit 2; }
command -v mpv >/dev/null || { echo "mpv missing (scripts/setup.sh)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Milliseconds from the start of the command to its first visible window.
measure() {
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  timeout 60 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | sed -n 3p; }

run_vyx() {
  local n=$1
  mkdir -p "$WORK/config" "$WORK/$n/run"
  chmod 700 "$WORK/$n/run"
  exec env VYX_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/$n/run" "$PROGRAM" --bench-start
}

measure run_vyx first >/dev/null

vyx_times=() mpv_times=()
for i in 1 2 3 4 5; do
  vyx_times+=("$(measure run_vyx "$i")")
  mpv_times+=("$(measure mpv --idle --force-window --no-config --ao=null)")
done
vyx_median=$(printf '%s\n' "${vyx_times[@]}" | median)
mpv_median=$(printf '%s\n' "${mpv_times[@]}" | median)
echo "vyx main window: ${vyx_times[*]} ms (median $vyx_median)"
echo "mpv idle window: ${mpv_times[*]} ms (median $mpv_median)"
awk -v a="$vyx_median" -v b="$mpv_median" 'BEGIN { printf "ratio %.2f (target <= 1.5)\n", (b > 0 ? a / b : 0) }'
