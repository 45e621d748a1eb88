#!/usr/bin/env bash
# PVSETUP.COM on a DOS platform, against the same keys on the simulated PC.
# usage: pvsetup_test.sh CASE
source "$(dirname "$0")/harness.sh"

# The sysop's typical session: change two values, sample the colour, save. DOS writes
# the same file as the simulated PC and shows the same pages (but the status line's
# clock, row 25 of a page).
typical_run() {
  dos_drive
  dos_file TYPICAL.KEY <<'KEYS'
wait Palaver 2.1 chat configuration
snap MENU
type 1
wait Default chat screen type
snap PAGE1
type 2
key Down Down Down Down
type 5
key F2
wait Hello, Sysop here...
snap SAMPLE
key Space
wait Default chat screen type
key Esc
type 3
wait Save configuration file (Y/N):
snap SAVE
key Enter
KEYS
  dos_run --keys TYPICAL.KEY "PVSETUP palaver.cnf"
  sim_run TYPICAL.KEY "PVSETUP palaver.cnf"
  same_file "$drive/PALAVER.CNF" "$sim_drive/palaver.cnf"
  same_page "$drive/MENU.SCR" "$sim_drive/MENU.SCR"
  same_page "$drive/PAGE1.SCR" "$sim_drive/PAGE1.SCR" 25
  same_page "$drive/SAMPLE.SCR" "$sim_drive/SAMPLE.SCR"
  same_page "$drive/SAVE.SCR" "$sim_drive/SAVE.SCR"
  grep -q "^5"$'\r'"\$" "$drive/PALAVER.CNF"
}

# F1 on a field shows its topic from PVSETUP.HLP, in the same window as on the sim.
help() {
  dos_drive
  dos_file HELP.KEY <<'KEYS'
wait Palaver 2.1 chat configuration
type 1
wait Default chat screen type
key Down F1
wait Press ESC to exit help
snap HELP
key Esc
wait Default chat screen type
key Esc
type 3
wait Save configuration file (Y/N):
type N
key Enter
KEYS
  dos_run --keys HELP.KEY "PVSETUP palaver.cnf"
  sim_run HELP.KEY "PVSETUP palaver.cnf"
  same_page "$drive/HELP.SCR" "$sim_drive/HELP.SCR" 25
  page_shows "$drive/HELP.SCR" "Sound"
}

# A configuration file in a directory that does not exist: the save fails with
# "Error creating" and the path, and no file is left anywhere, the old one in the
# current directory untouched.
error_creating() {
  dos_drive
  printf '2\r\n' >"$drive/PALAVER.CNF"
  cp "$drive/PALAVER.CNF" "$dos_root/old.cnf"
  dos_file SAVE.KEY <<'KEYS'
wait Palaver 2.1 chat configuration
type 3
wait Save configuration file (Y/N):
key Enter
KEYS
  dos_run --keys SAVE.KEY "PVSETUP NODIR\\PALAVER.CNF >SAVED.TXT"
  grep -qF "Error creating NODIR\\PALAVER.CNF" "$drive/SAVED.TXT" || dos_fail "no \"Error creating\": $(cat "$drive/SAVED.TXT")"
  same_file "$drive/PALAVER.CNF" "$dos_root/old.cnf"
  if ls "$drive" | grep -q PVSAVE; then dos_fail "a temporary file was left"; fi
}

"$1"
