# Sourced by run.sh and scripts/start.sh: the run command's own arguments, read before anything is built
# or started. "check_run_arguments ARGS..." prints the usage and exits 0 on --help or -h, and exits 2 with
# one line on a flag that the run command sets itself. $run_command names the command the user typed;
# $run_builds is set when it builds first.
run_usage() {
  local starts=Starts
  echo "usage: $run_command [GAME ARGUMENT...]"
  if [ -n "${run_builds:-}" ]; then
    echo "Installs what is missing and builds the game, the service and the assets (scripts/build.sh), then"
    starts=starts
  fi
  cat <<EOF
$starts the local game service and, once it listens, the game's window pointed at it. When the service
cannot listen it says why in one line and nothing is started. Closing the window, Ctrl-C or SIGTERM
ends both programs; the exit status is the game's.
Variables:
  MIRALUNE_IP          the address the service listens on and the game talks to (default 127.0.0.1)
  MIRALUNE_GAME_PORT   the game service's port (default 2400; 0: any free port)
  MIRALUNE_MAKER_PORT  the maker's service's port (default 8899; 0: any free port)
  XDG_DATA_HOME        the game's saves go to \$XDG_DATA_HOME/miralune, the service's players and results
                       to \$XDG_DATA_HOME/miralune-service (default ~/.local/share)
  BUILD_DIR            the build to run (default build)
Other arguments go to the game (build/miralune --help), e.g. --from-notification. The address, the
ports and the data folder are set from the variables above, for both programs at once: --game-port,
--maker-port, --bind and --data are refused.
EOF
}

check_run_arguments() {
  local arg variable
  for arg in "$@"; do
    case $arg in -h | --help) run_usage; exit 0 ;; esac
  done
  for arg in "$@"; do
    case $arg in
      --game-port | --game-port=*) variable="MIRALUNE_GAME_PORT=N" ;;
      --maker-port | --maker-port=*) variable="MIRALUNE_MAKER_PORT=N" ;;
      --bind | --bind=*) variable="MIRALUNE_IP=ADDRESS" ;;
      --data | --data=*) variable="XDG_DATA_HOME=DIR" ;;
      *) continue ;;
    esac
    echo "$run_command: ${arg%%=*} is set by the run command itself; use $variable $run_command instead" >&2
    exit 2
  done
}
