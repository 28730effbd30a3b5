#!/usr/bin/env bash
# Builds the game, starts the local game service on loopback beside it and opens the game's window.
# Only what runs is built: the game, the service and the assets. Ending this script by any signal ends
# both processes.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build.sh --target miralune miralune-service
build=${BUILD_DIR:-build}
export MIRALUNE_ASSETS="$PWD/$build/assets"
service_pid=""
game_pid=""
cleanup() {
  for pid in "$game_pid" "$service_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -x "$build/miralune-service" ]; then
  "$build/miralune-service" --data "${XDG_DATA_HOME:-$HOME/.local/share}/miralune-service" &
  service_pid=$!
fi
"$build/miralune" "$@" &
game_pid=$!
status=0
wait "$game_pid" || status=$?
game_pid=""
exit "$status"
