#!/usr/bin/env bash
# Batch files in DOSBox's command interpreter and in the simulated PC's: each batch
# file of tests/dos/batch/ that a case begins with shows the same lines in both, blank
# lines aside (DOSBox's interpreter leaves out some of those that DOS shows). The
# simulated PC's screens themselves are checked in tests/sim/batch_files_test.cpp.
# usage: batch_test.sh CASE
source "$(dirname "$0")/harness.sh"

readonly batch_files=$(dirname "$0")/batch

# The lines of a text without carriage returns, trailing blanks and blank lines.
lines_of() {
  tr -d '\r' | sed 's/ *$//' | grep -v '^$' || true
}

# Each batch file runs in DOSBox after a cleared screen, ends with a line of its own
# that the typist waits for before it keeps the page, and runs in the simulated PC's
# interpreter as COMMAND /C NAME.
same_lines() {
  dos_drive
  cp "$batch_files"/*.BAT "$drive/"
  cp "$batch_files"/*.BAT "$sim_drive/"
  local names=(PARAMS VARS ECHOING LABELS TESTS CALLING SELF REDIRECT) name lines=() keys=""
  for name in "${names[@]}"; do
    lines+=("CLS" "CALL $name" "ECHO == $name ==" "PAUSE")
    keys+="wait == $name =="$'\n'"snap $name"$'\n'"key Enter"$'\n'
  done
  dos_file LINES.KEY <<<"$keys"
  dos_run --keys LINES.KEY "${lines[@]}"
  echo "# nothing to type" >"$sim_drive/NONE.KEY"
  for name in "${names[@]}"; do
    "$PV_DOS_SCREEN" show "$drive/$name.SCR" | sed "/^== $name ==/,\$d" | lines_of >"$dos_root/$name.dosbox"
    sim_run NONE.KEY "COMMAND /C $name"
    lines_of <"$dos_root/sim.out" >"$dos_root/$name.sim"
    [ -s "$dos_root/$name.sim" ] || dos_fail "$name.BAT showed nothing on the simulated PC"
    diff "$dos_root/$name.dosbox" "$dos_root/$name.sim" || dos_fail "$name.BAT: DOSBox (<) and the simulated PC (>) differ"
  done
}

"$1"
