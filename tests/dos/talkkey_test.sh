#!/usr/bin/env bash
# TALKKEY.COM in DOSBox: its messages, the bar on F10 over a program waiting for a key
# (against the same keys on the simulated PC), and its removal.
# usage: talkkey_test.sh CASE
source "$(dirname "$0")/harness.sh"

readonly banner="Palaver chat key 2.1"

says() {
  printf '%s%s\r\n' "$banner" "$2" | cmp -s - "$drive/$1" || dos_fail "$1 holds \"$(cat "$drive/$1")\", not \"$banner$2\""
}

# Installed, installed again, removed, removed again: one message each, and MEM shows
# the memory as it was before the install.
messages() {
  dos_drive
  dos_run "MEM >BEFORE.TXT" "TALKKEY >FIRST.TXT" "TALKKEY >SECOND.TXT" "MEM >DURING.TXT" "TALKKEY /U >REMOVED.TXT" \
    "TALKKEY /U >AGAIN.TXT" "MEM >AFTER.TXT"
  says FIRST.TXT " installed"
  says SECOND.TXT " already installed, TALKKEY /U to uninstall"
  says REMOVED.TXT " uninstalled"
  says AGAIN.TXT " not resident"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
  if cmp -s "$drive/BEFORE.TXT" "$drive/DURING.TXT"; then dos_fail "MEM shows nothing resident"; fi
}

# TALKKEY, then a program that waits for a key and has F10 pressed on the keyboard,
# then TALKKEY /U: in DOSBox, with the typist following the key script from standard
# input, and on the simulated PC; the keys the program got are in KEYS.TXT.
f10_over_waiting_program() {
  dos_file F10.KEY
  dos_run --keyboard "TYPIST F10.KEY" "TALKKEY" "WAITKEY F10" "TALKKEY /U" "TYPIST /D"
  sim_run F10.KEY "TALKKEY" "WAITKEY F10" "TALKKEY /U"
}

got() {
  [ "$(cat "$drive/KEYS.TXT")" = "$1" ] || dos_fail "the program got $(cat "$drive/KEYS.TXT"), not $1"
  same_file "$drive/KEYS.TXT" "$sim_drive/KEYS.TXT"
}

# F10 over a program waiting for a key shows the bar, the same as on the simulated
# PC; ENTER types PAGE and ENTER into the program.
bar_enter() {
  dos_drive
  f10_over_waiting_program <<'KEYS'
wait (SPACE) toggles chat program
snap BAR
key Enter
KEYS
  got "PAGE<000D>"
  same_page "$drive/BAR.SCR" "$sim_drive/BAR.SCR"
}

# ESC takes the bar away and types nothing: the page is the program's own again, the
# same as on the simulated PC, and the program gets only the Q it ends with.
bar_escape() {
  dos_drive
  f10_over_waiting_program <<'KEYS'
wait (SPACE) toggles chat program
key Esc
wait WAITKEY is waiting for a key
snap AFTER
type Q
KEYS
  got "Q"
  same_page "$drive/AFTER.SCR" "$sim_drive/AFTER.SCR"
  if "$PV_DOS_SCREEN" show "$drive/AFTER.SCR" | grep -q "toggles chat program"; then dos_fail "the bar stayed"; fi
}

# Another resident program hooked after TALKKEY: the removal fails and says so, and
# everything goes on; once that program is gone, the removal succeeds and MEM is as
# before.
uninstall_failed() {
  dos_drive
  dos_file TICK.KEY <<<"ticks 1"
  dos_run "MEM >BEFORE.TXT" "TALKKEY >NUL" "TYPIST TICK.KEY" "TALKKEY /U >FAILED.TXT" "TYPIST /D" \
    "TALKKEY /U >REMOVED.TXT" "MEM >AFTER.TXT"
  says FAILED.TXT " uninstall failed"
  says REMOVED.TXT " uninstalled"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

"$1"
