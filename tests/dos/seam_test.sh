#!/usr/bin/env bash
# The seam on a real PC, in DOSBox: its calls, handlers and stacks (SEAMCHK.COM), and a
# resident program's life (the typist): it stays resident with its installing code
# left behind, a second copy finds it, and removing it gives all memory back.
# usage: seam_test.sh CASE
source "$(dirname "$0")/harness.sh"

calls() {
  dos_drive
  dos_run "SEAMCHK >SEAM.TXT"
  cat "$drive/SEAM.TXT"
  if grep -q FAILED "$drive/SEAM.TXT" || ! grep -q "seam checked" "$drive/SEAM.TXT"; then dos_fail "a check of the seam"; fi
}

# The typist goes resident, types into the waiting program, and a second copy of it
# writes the first one's snapshots and removes it: MEM is as before.
resident_program() {
  dos_drive
  dos_file KEYS.KEY <<'KEYS'
wait WAITKEY is waiting for a key
type hello
wait hello
snap WAITKEY
key Enter
KEYS
  dos_run "MEM >BEFORE.TXT" "TYPIST KEYS.KEY" "MEM >DURING.TXT" "WAITKEY" "TYPIST /D >REMOVED.TXT" "MEM >AFTER.TXT"
  grep -q "TYPIST: done" "$drive/REMOVED.TXT" || dos_fail "the typist: $(cat "$drive/REMOVED.TXT")"
  [ "$(cat "$drive/KEYS.TXT")" = "hello<1C0D>" ] || dos_fail "WAITKEY got $(cat "$drive/KEYS.TXT")"
  page_shows "$drive/WAITKEY.SCR" "hello"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
  if cmp -s "$drive/BEFORE.TXT" "$drive/DURING.TXT"; then dos_fail "MEM shows nothing resident"; fi
}

# Keys pressed on DOSBox's own keyboard come through the keyboard interrupt.
keyboard() {
  dos_drive
  dos_run --keyboard "WAITKEY x Return"
  [ "$(cat "$drive/KEYS.TXT")" = "x<1C0D>" ] || dos_fail "WAITKEY got $(cat "$drive/KEYS.TXT")"
}

# A wait that times out ends the run with DOSBox's log and the screen as it was.
failure_report() {
  dos_drive
  dos_file NEVER.KEY <<'KEYS'
wait WAITKEY is waiting for a key
wait a text that never appears
KEYS
  local report
  if report=$( (dos_run "TYPIST NEVER.KEY" "WAITKEY") 2>&1); then dos_fail "a run that should have failed passed"; fi
  grep -qF 'the screen when "a text that never appears" did not appear' <<<"$report" || dos_fail "no screen: $report"
  grep -qF "WAITKEY is waiting for a key" <<<"$report" || dos_fail "not the waiting program's screen: $report"
  grep -qF "DOSBox version" <<<"$report" || dos_fail "no DOSBox log: $report"
}

"$1"
