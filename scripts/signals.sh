# Sourced first by the scripts that start programs. A shell started with SIGINT ignored (a background
# job of a non-interactive shell) can neither trap nor reset it, so kill -INT would not reach it: such a
# script runs itself again with SIGINT back to its default.
if (( 0x$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status) & 2 )); then
  exec env --default-signal=INT bash "$0" "$@"
fi
