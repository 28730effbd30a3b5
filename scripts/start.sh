#!/usr/bin/env bash
# Starts the local game service from the build in $BUILD_DIR (default build) and, once it listens, the
# game pointed at it. MIRALUNE_IP (default 127.0.0.1), MIRALUNE_GAME_PORT (2400) and MIRALUNE_MAKER_PORT
# (8899) say where the service listens (port 0: any free one). The arguments go to the game, but for
# the flags this script sets itself, which are refused (scripts/run_arguments.sh; --help prints the
# usage). When the service cannot listen it says why in one line and nothing is started or left
# running. Any signal ends both programs; the exit status is the game's.
set -euo pipefail
source "$(dirname "$0")/signals.sh"
source "$(dirname "$0")/run_arguments.sh"
run_command=$0
check_run_arguments "$@"
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
case $build in /*) ;; *) build=$PWD/$build ;; esac
address=${MIRALUNE_IP:-127.0.0.1}
game_port=${MIRALUNE_GAME_PORT:-2400}
maker_port=${MIRALUNE_MAKER_PORT:-8899}
case ${XDG_DATA_HOME:-} in
  /*) data=$XDG_DATA_HOME/miralune-service ;;
  *) data=$HOME/.local/share/miralune-service ;;
esac
export MIRALUNE_ASSETS="$build/assets"

service_pid=""
game_pid=""
fifo_dir=""
# Whether the process still runs (a child that has ended stays a zombie until waited for).
running() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
stop_all() {
  local pid tries
  for pid in $game_pid $service_pid; do kill -TERM "$pid" 2>/dev/null || true; done
  for ((tries = 0; tries < 50; ++tries)); do
    running "${game_pid:-0}" || running "${service_pid:-0}" || break
    sleep 0.1
  done
  for pid in $game_pid $service_pid; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -z "$fifo_dir" ] || rm -rf "$fifo_dir"
}
trap stop_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The service writes one line to a pipe once both ports listen; the pipe is opened read-write here, so
# opening it never blocks and the line is read with a time-out.
fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/ready"
exec {ready}<>"$fifo_dir/ready"
"$build/miralune-service" --bind "$address" --game-port "$game_port" --maker-port "$maker_port" \
  --data "$data" --ready-fd 3 3>"$fifo_dir/ready" {ready}>&- &
service_pid=$!
line=""
for ((tries = 0; tries < 100; ++tries)); do
  read -r -t 0.1 -u "$ready" line && break
  line=""
  running "$service_pid" || break
done
exec {ready}>&-
rm -rf "$fifo_dir"
fifo_dir=""
if [ -z "$line" ]; then
  # An ended service has said why in its own line.
  if running "$service_pid"; then
    echo "start.sh: the service did not listen on $address:$game_port within 10 s" >&2
  fi
  exit 1
fi
read -r _ address game_port maker_port <<<"$line"

MIRALUNE_IP=$address MIRALUNE_ZETHBANK="http://$address:$maker_port/" \
  "$build/miralune" --game-port "$game_port" "$@" &
game_pid=$!
status=0
wait "$game_pid" || status=$?
game_pid=""
exit "$status"
