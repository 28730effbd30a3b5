#!/usr/bin/env bash
# Runs the benchmarks behind bench/BASELINE.md's render, start-up and simulation figures in one run,
# on a virtual X server of its own (so the accelerated renderer and a real window are there), after a
# RelWithDebInfo build: bash bench/run_baseline.sh [more benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bash scripts/build.sh --target miralune_bench >/dev/null
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
DISPLAY=$display "$build/miralune_bench" \
  --benchmark_filter='BM_RenderAgainstBareSdl|BM_StartToFirstFrame|BM_AllStages' "$@"
