#!/usr/bin/env bash
# Builds the game, the service and the assets, then starts the local game service and, once it listens,
# the game's window (scripts/start.sh; --help: the variables it reads; the other arguments go to the game).
# Ending this script by any signal ends whatever it started.
set -euo pipefail
source "$(dirname "$0")/scripts/signals.sh"
source "$(dirname "$0")/scripts/run_arguments.sh"
run_command=$0 run_builds=1
check_run_arguments "$@"
cd "$(dirname "$0")"
bash scripts/setup.sh
# The build runs in a session of its own, so that a signal ends all of it at once.
build_pid=""
trap '[ -z "$build_pid" ] || kill -TERM -- "-$build_pid" 2>/dev/null || true' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
setsid bash scripts/build.sh --target miralune miralune-service &
build_pid=$!
wait "$build_pid"
build_pid=""
trap - EXIT HUP INT TERM
exec bash scripts/start.sh "$@"
