#!/usr/bin/env bash
# Builds the game, starts the local game service on loopback beside it and opens the game's window.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh
build=${BUILD_DIR:-build}
export MIRALUNE_ASSETS="$PWD/$build/assets"
service_pid=""
if [ -x "$build/miralune-service" ]; then
  "$build/miralune-service" --data "${XDG_DATA_HOME:-$HOME/.local/share}/miralune-service" &
  service_pid=$!
  trap '[ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
fi
"$build/miralune" "$@"
