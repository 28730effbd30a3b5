#!/usr/bin/env bash
# Runs the benchmarks behind bench/BASELINE.md after a RelWithDebInfo build:
#
#   bash bench/run_baseline.sh [--address A] [--display :N] [--memory] [more benchmark options]
#
# The benchmark options go to every run of the benchmark program (a --benchmark_filter among them
# replaces each run's own).
# The render, start-up (quiet and with every processor busy) and simulation benchmarks run on an X
# server: the one named by --display, or else a virtual one (Xvfb) of its own on a display the server
# picks free itself (-displayfd), stopped at the end. --memory adds the peak-memory benchmark, once on
# SDL's dummy drivers (the software renderer) and once on that X server (OpenGL). The loopback servers
# and the game's requests use --address (or $MIRALUNE_LOOPBACK_ADDRESS; default 127.0.0.1, any of
# 127.0.0.0/8), so runs on one machine with different addresses and displays never meet. Ends with a
# non-zero status when a benchmark reports an error (a run that did not reach its work).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
display="" memory=0
while [ $# -gt 0 ]; do
  case "$1" in
    --address) export MIRALUNE_LOOPBACK_ADDRESS="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --memory) memory=1; shift ;;
    *) break ;;
  esac
done
bash scripts/build.sh --target miralune_bench >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "$display" ]; then
  # The server writes the display it took once it is ready for clients.
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    if grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; then break; fi
    kill -0 "$xvfb" 2>/dev/null || { echo "run_baseline: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$work/display" || { echo "run_baseline: Xvfb gave no display" >&2; exit 1; }
  display=":$(cat "$work/display")"
fi
echo "display $display, address ${MIRALUNE_LOOPBACK_ADDRESS:-127.0.0.1}, load $(cut -d' ' -f1-3 /proc/loadavg)"

status=0
bench() {  # bench LOG-NAME [ENV=VALUE...] -- [benchmark options]
  local name=$1; shift
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  env "${vars[@]}" "$build/miralune_bench" --benchmark_counters_tabular=true "$@" 2>&1 | tee "$work/$name"
  if grep -q "ERROR OCCURRED" "$work/$name"; then status=1; fi
}
bench display DISPLAY="$display" -- \
  --benchmark_filter='BM_RenderAgainstBareSdl|BM_StartToFirstFrame|BM_AllStages' "$@"
if [ "$memory" = 1 ]; then
  bench software -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy -- --benchmark_filter=BM_PeakMemory "$@"
  bench opengl DISPLAY="$display" SDL_AUDIODRIVER=dummy -- --benchmark_filter=BM_PeakMemory "$@"
fi
exit "$status"
