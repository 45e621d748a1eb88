#!/usr/bin/env bash
# The seam on a real PC, on a DOS platform: its calls, handlers and stacks (SEAMCHK.COM),
# a resident program's life (the typist): it stays resident with its installing code
# left behind, a second copy finds it, and removing it gives all memory back; and a
# program's start in too little memory.
# usage: seam_test.sh CASE
source "$(dirname "$0")/harness.sh"

calls() {
  dos_drive
  dos_run "SEAMCHK >SEAM.TXT"
  cat "$drive/SEAM.TXT"
  if grep -q FAILED "$drive/SEAM.TXT" || ! grep -q "seam checked" "$drive/SEAM.TXT"; then dos_fail "a check of the seam"; fi
}

# The typist goes resident, types into the waiting program, and a second copy of it
# writes the first one's snapshots and removes it: the largest free block is as before.
resident_program() {
  dos_drive
  dos_file KEYS.KEY <<'KEYS'
wait WAITKEY is waiting for a key
type hello
wait hello
snap WAITKEY
key Enter
KEYS
  dos_run "FREEMEM >BEFORE.TXT" "TYPIST KEYS.KEY" "FREEMEM >DURING.TXT" "WAITKEY" "TYPIST /D >REMOVED.TXT" \
    "FREEMEM >AFTER.TXT"
  grep -q "TYPIST: done" "$drive/REMOVED.TXT" || dos_fail "the typist: $(cat "$drive/REMOVED.TXT")"
  [ "$(cat "$drive/KEYS.TXT")" = "hello<1C0D>" ] || dos_fail "WAITKEY got $(cat "$drive/KEYS.TXT")"
  page_shows "$drive/WAITKEY.SCR" "hello"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
  if cmp -s "$drive/BEFORE.TXT" "$drive/DURING.TXT"; then dos_fail "nothing resident: $(cat "$drive/DURING.TXT")"; fi
}

# DOS starts a program in a block smaller than its image as long as the file fits:
# the program says so, ends with exit code 8 and leaves memory as it was. In a block
# large enough it runs, and the program that started it (LEAVEMEM, which leaves it
# only so much memory) goes on after it.
too_little_memory() {
  dos_drive
  local image
  image=$(dos_image_bytes PVSETUP.COM)
  dos_run "FREEMEM >BEFORE.TXT" "LEAVEMEM $((image - 16)) PVSETUP.COM palaver.cnf >SHORT.TXT" \
    "IF ERRORLEVEL 8 ECHO 8 >CODE.TXT" "FREEMEM >AFTER.TXT" "LEAVEMEM $((image + 1024)) PVSETUP.COM >ENOUGH.TXT" \
    "FREEMEM >LAST.TXT"
  [ "$(tr -d '\r' <"$drive/SHORT.TXT")" = "Not enough memory" ] || dos_fail "with too little memory: $(cat "$drive/SHORT.TXT")"
  [ -f "$drive/CODE.TXT" ] || dos_fail "no exit code 8"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
  [ "$(cat "$drive/ENOUGH.TXT")" = "Usage: pvsetup palaver.cnf" ] || dos_fail "with enough memory: $(cat "$drive/ENOUGH.TXT")"
  same_file "$drive/BEFORE.TXT" "$drive/LAST.TXT"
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
