#!/usr/bin/env bash
# Configures and builds into $BUILD_DIR (default build). SANITIZE=1 adds ASan and UBSan, WERROR=1 -Werror,
# JOBS the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
  -DMIRALUNE_SANITIZE=${SANITIZE:-0} -DMIRALUNE_WERROR=${WERROR:-0} >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" "$@"
