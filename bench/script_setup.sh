# Sourced by the bench scripts after their argument checks: runs the script
# again on an X server of its own when there is no display, gives it a work
# folder ($WORK) removed at its end, and starts VYX_BENCH_LOAD busy loops
# (a machine under load), ended with it.
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the server does not restart when the last client of a start
  # has gone, which a connection made in the meantime would miss.
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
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
