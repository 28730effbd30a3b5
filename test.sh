#!/usr/bin/env bash
# Builds the game and its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
build=${BUILD_DIR:-build}
ctest --test-dir "$build" --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 300
