# shellcheck shell=bash
# Shared by the host benchmarks (sourced): a program in an 80 x 25 tmux terminal of its
# own, its processor time, and the bytes it writes to the terminal.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
socket="pv-bench-$$"
work=$(mktemp -d)
# tmux leaves its socket behind when the server ends.
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work" "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"' EXIT

tmux_() { tmux -L "$socket" "$@"; }

need() {
  command -v "$1" >/dev/null || { echo "$(basename "$0"): $1 is not installed: $2" >&2; exit 1; }
}
need tmux "scripts/install-deps installs it"

# The program to measure: the arguments given, or pvsetup on a configuration file of its
# own in the scratch directory, with the help file beside it where the editor looks.
program_or_pvsetup() {
  if (($#)); then
    # The program runs in the scratch directory: a path to it must hold from there.
    local first=$1
    shift
    [[ $first == */* ]] && first=$(realpath "$first")
    printf '%s\n' "$first" "$@"
  else
    [ -x "$top/build/pvsetup" ] || { echo "$(basename "$0"): build/pvsetup is missing: run scripts/build" >&2; exit 1; }
    [ -f "$top/build/PVSETUP.HLP" ] && cp "$top/build/PVSETUP.HLP" "$work/"
    printf '%s\n' "$top/build/pvsetup" palaver.cnf
  fi
}

# start COMMAND...: runs it in a fresh session, in the scratch directory, as the pane's
# own process; the pane stays when it ends, so that an early end can be told.
start() {
  tmux_ kill-server 2>/dev/null || true
  printf 'set -g remain-on-exit on\n' >"$work/tmux.conf"
  tmux_ -f "$work/tmux.conf" new-session -d -x 80 -y 25 -c "$work" "exec env LC_ALL=C.UTF-8 $(printf '%q ' "$@")"
}

pid() { tmux_ display-message -p '#{pane_pid}'; }

# Waits until the screen has not changed for half a second (at most 15 s); fails when
# the program ended instead.
settle() {
  local last="" now stable=0
  for _ in $(seq 150); do
    if [ "$(tmux_ display-message -p '#{pane_dead}')" = 1 ]; then
      echo "$(basename "$0"): the program ended before it waited for a key (exit $(tmux_ display-message -p '#{pane_dead_status}'))." >&2
      echo "  Is the editor still the stand-in? Try a program that waits, e.g. build/tests/host_demo." >&2
      exit 1
    fi
    now=$(tmux_ capture-pane -p)
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      stable=$((stable + 1))
      ((stable >= 5)) && return 0
    else
      stable=0
    fi
    last=$now
    sleep 0.1
  done
  echo "$(basename "$0"): the screen did not settle" >&2
  exit 1
}

# Processor time (user + system) of a process so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Times the process was woken from a sleep so far.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

# record FILE: from now on the terminal's input from the pane goes to FILE; stop_recording ends it.
record() { tmux_ pipe-pane -o "cat > $(printf '%q' "$1")"; }
stop_recording() {
  tmux_ pipe-pane
  sleep 0.2
}
