#!/usr/bin/env bash
# TALKKEY.COM on a DOS platform: its messages, the bar on F10 over a program waiting for
# a key and over the prompt (against the same keys on the simulated PC), its removal,
# on FreeDOS the keys typed while it is resident; and what a sysop's PC may do to it:
# programs that leave its handlers behind, a long copy, too little memory, an old DOS,
# an altered program file, loading it high.
# usage: talkkey_test.sh CASE
source "$(dirname "$0")/harness.sh"

readonly banner="Palaver chat key 2.1"

says() {
  printf '%s%s\r\n' "$banner" "$2" | cmp -s - "$drive/$1" || dos_fail "$1 holds \"$(cat "$drive/$1")\", not \"$banner$2\""
}

# Installed, installed again, removed, removed again: one message each, and the
# largest free block is as large as before the install.
messages() {
  dos_drive
  dos_run "FREEMEM >BEFORE.TXT" "TALKKEY >FIRST.TXT" "TALKKEY >SECOND.TXT" "FREEMEM >DURING.TXT" \
    "TALKKEY /U >REMOVED.TXT" "TALKKEY /U >AGAIN.TXT" "FREEMEM >AFTER.TXT"
  says FIRST.TXT " installed"
  says SECOND.TXT " already installed, TALKKEY /U to uninstall"
  says REMOVED.TXT " uninstalled"
  says AGAIN.TXT " not resident"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
  if cmp -s "$drive/BEFORE.TXT" "$drive/DURING.TXT"; then dos_fail "nothing resident: $(cat "$drive/DURING.TXT")"; fi
}

# TALKKEY, then a program that waits for a key and has F10 pressed on the keyboard,
# then TALKKEY /U: in DOSBox, with the typist following the key script from standard
# input, and on the simulated PC; the keys the program got are in KEYS.TXT.
f10_over_waiting_program() {
  dos_file F10.KEY
  dos_run --keyboard "TYPIST F10.KEY" "TALKKEY" "WAITKEY F10" "TALKKEY /U" "TYPIST /D"
  sim_run F10.KEY "TALKKEY" "WAITKEY F10" "TALKKEY /U"
}

# The keys a program got (in KEYS.TXT, or the file named second), the same as on the
# simulated PC.
got() {
  local file=${2:-KEYS.TXT}
  [ "$(cat "$drive/$file")" = "$1" ] || dos_fail "the program got $(cat "$drive/$file") in $file, not $1"
  same_file "$drive/$file" "$sim_drive/$file"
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

# Another resident program hooked after TALKKEY (the typist, on the timer): the removal
# fails and says so, and everything goes on; once that program is gone, the removal
# succeeds and the largest free block is as before.
uninstall_failed() {
  dos_drive
  dos_file TICK.KEY <<<"ticks 1"
  dos_run "FREEMEM >BEFORE.TXT" "TALKKEY >NUL" "TYPIST TICK.KEY" "TALKKEY /U >FAILED.TXT" "TYPIST /D" \
    "TALKKEY /U >REMOVED.TXT" "FREEMEM >AFTER.TXT"
  says FAILED.TXT " uninstall failed"
  says REMOVED.TXT " uninstalled"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

# The bar where the keyboard is the PC's own (FreeDOS): F10 over a program waiting for
# a key through the BIOS, then through DOS, then over the prompt. Over the programs the
# pages and the keys they get are the simulated PC's, for each part of the script:
# ENTER types PAGE, ESC gives the rows back and types nothing, and so does a bar left
# alone for nine seconds. Over the prompt the rows come back as they were. Each part
# waits first for its own program, so that the parts follow one another on FreeDOS.
bars() {
  dos_drive
  dos_file BIOS.KEY <<'KEYS'
wait waiting for a key through the BIOS
key F10
wait (SPACE) toggles chat program
snap BIOSBAR
key Enter
KEYS
  dos_file DOS.KEY <<'KEYS'
wait waiting for a key through DOS
snap DOSWAIT
key F10
wait (SPACE) toggles chat program
snap DOSBAR
key Esc
wait waiting for a key through DOS
snap DOSBACK
key F10
wait (SPACE) toggles chat program
key Enter
KEYS
  dos_file TIMEOUT.KEY <<'KEYS'
wait waiting for a key through the BIOS
key F10
wait (SPACE) toggles chat program
ticks 182
wait waiting for a key through the BIOS
type Q
KEYS
  cat "$drive/BIOS.KEY" "$drive/DOS.KEY" "$drive/TIMEOUT.KEY" - >"$drive/BARS.KEY" <<'KEYS'
wait A:\>
snap PROMPT
key F10
wait (SPACE) toggles chat program
snap PROMPTBR
key Esc
ticks 9
snap PROMPTBK
type exit
key Enter
KEYS
  dos_run --keys BARS.KEY "TALKKEY >NUL" "WAITKEY" "REN KEYS.TXT BIOS.TXT" "WAITKEY /D" "REN KEYS.TXT DOS.TXT" \
    "WAITKEY" "REN KEYS.TXT TIMEOUT.TXT" "COMMAND" "TALKKEY /U >NUL"
  local part
  for part in BIOS DOS TIMEOUT; do
    sim_run $part.KEY "TALKKEY" "WAITKEY$([ $part = DOS ] && echo " /D")"
    mv "$sim_drive/KEYS.TXT" "$sim_drive/$part.TXT"
  done
  got "PAGE<000D>" BIOS.TXT
  got "PAGE<000D>" DOS.TXT
  got "Q" TIMEOUT.TXT
  for page in BIOSBAR DOSBAR DOSBACK; do same_page "$drive/$page.SCR" "$sim_drive/$page.SCR"; done
  same_page "$drive/DOSWAIT.SCR" "$drive/DOSBACK.SCR"
  page_shows "$drive/PROMPTBR.SCR" "(SPACE) toggles chat program"
  same_page "$drive/PROMPT.SCR" "$drive/PROMPTBK.SCR"
}

# Where the keyboard is the PC's own (FreeDOS), with TALKKEY resident and the machine
# that runs the PC kept busy, so that the PC answers its keyboard late: lines typed at
# the prompt at 4, 10 and 25 keys a second, a key held down and keys that reach the PC
# all at once arrive whole and in order, before and after pop-ups; F10 in the middle
# of a fast line pops up once and loses nothing typed before it.
typing() {
  dos_drive
  dos_file TYPING.KEY <<'KEYS'
wait A:\>
busy on
pace 4
type echo one two three>>TYPED
key Enter
pace 10
type echo the lazy dog sleeps all day>>TYPED
key Enter
pace 25
type echo the quick brown fox jumps over>>TYPED
key Enter
type echo held 
hold x 30
type >>TYPED
key Enter
pace burst
type echo abcdefg all at once>>TYPED
key Enter
pace person
key F10
wait (SPACE) toggles chat program
key Esc
pace 25
type echo after the bar at 25>>TYPED
key Enter
pace 10
type echo after the bar at 10>>TYPED
key Enter
pace 4
type echo at 4>>TYPED
key Enter
pace 25
type echo typed before F10
key F10
pace person
wait (SPACE) toggles chat program
key Esc
pace 25
type , kept>>TYPED
key Enter
ticks 18
snap ONCE
busy off
pace person
type exit
key Enter
KEYS
  dos_run --keys TYPING.KEY "TALKKEY >NUL" "COMMAND" "TALKKEY /U >NUL"
  local expected
  expected=$(printf '%s\n' "one two three" "the lazy dog sleeps all day" "the quick brown fox jumps over" \
    "held $(printf 'x%.0s' $(seq 30))" "abcdefg all at once" "after the bar at 25" "after the bar at 10" "at 4" \
    "typed before F10, kept")
  [ "$(tr -d '\r' <"$drive/TYPED")" = "$expected" ] ||
    dos_fail "the lines typed arrived as:"$'\n'"$(tr -d '\r' <"$drive/TYPED")"$'\n'"not as:"$'\n'"$expected"
  if "$PV_DOS_SCREEN" show "$drive/ONCE.SCR" | grep -q "toggles chat program"; then dos_fail "the bar came again"; fi
}

# Ten programs that leave TALKKEY's handlers behind, and TALKKEY stays whole: F10 shows
# the bar afterwards, and the free memory is as it was. On FreeDOS each is ended by
# Ctrl-C while it waits for a key in a DOS console call (the command interpreter asks
# whether the batch goes on: it does); DOSBox ends no program on Ctrl-C, and there each
# leaves its BIOS wait by a jump out of interrupt 28h.
left_behind() {
  dos_drive
  local rounds=() keys=""
  for _ in $(seq 10); do
    if [ "$dos_platform" = freedos ]; then
      rounds+=("WAITKEY /D")
      keys+=$'wait waiting for a key through DOS\nkey CtrlC\nwait Terminate batch file\ntype n\n'
    else
      rounds+=("JUMPOUT")
      keys+=$'wait JUMPOUT is waiting for a key\ntype x\n'
    fi
  done
  if [ "$dos_platform" = freedos ]; then
    keys+=$'wait waiting for a key through the BIOS\nkey F10\n'
    rounds+=("FREEMEM >AFTER.TXT" "WAITKEY")
  else
    rounds+=("FREEMEM >AFTER.TXT" "WAITKEY F10")
  fi
  keys+=$'wait (SPACE) toggles chat program\nkey Enter\n'
  printf '%s' "$keys" | dos_file LEFT.KEY
  dos_run --keyboard --keys LEFT.KEY "TALKKEY >NUL" "FREEMEM >BEFORE.TXT" "${rounds[@]}" "TALKKEY /U >NUL"
  [ "$(cat "$drive/KEYS.TXT")" = "PAGE<000D>" ] || dos_fail "the program got $(cat "$drive/KEYS.TXT"), not PAGE<000D>"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

# F10 pressed while DOS copies a large file: the request is held through the disk's
# accesses in the BIOS and lapses not; the bar comes at a moment DOS is free, between
# the copy's calls or after them (in DOSBox, whose DOS copies in one go, F10 comes with
# the program after the copy), and the copy is whole.
long_copy() {
  dos_drive
  head -c 400000 /dev/urandom >"$drive/BIG.DAT"
  local f10=F10
  if [ "$dos_platform" = freedos ]; then
    f10=
    dos_file COPY.KEY <<'KEYS'
wait Copying BIG.DAT
key F10
KEYS
  fi
  cat >>"$drive/COPY.KEY" <<'KEYS'
wait (SPACE) toggles chat program
key Esc
wait waiting for a key through the BIOS
type Q
KEYS
  dos_run --keyboard --keys COPY.KEY "TALKKEY >NUL" "ECHO Copying BIG.DAT" "COPY BIG.DAT BIG2.DAT >NUL" \
    "WAITKEY $f10" "TALKKEY /U >NUL"
  same_file "$drive/BIG.DAT" "$drive/BIG2.DAT"
}

# Started with too little memory for its image, TALKKEY says so and touches nothing
# past its file: DOS's memory is as before.
too_little_memory() {
  dos_drive
  local image
  image=$(dos_image_bytes TALKKEY.COM)
  dos_run "FREEMEM >BEFORE.TXT" "LEAVEMEM $((image - 16)) TALKKEY.COM >SHORT.TXT" "IF ERRORLEVEL 8 ECHO 8 >CODE.TXT" \
    "FREEMEM >AFTER.TXT"
  [ "$(tr -d '\r' <"$drive/SHORT.TXT")" = "Not enough memory" ] || dos_fail "with too little memory: $(cat "$drive/SHORT.TXT")"
  [ -f "$drive/CODE.TXT" ] || dos_fail "no exit code 8"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

# A DOS older than 3.0 (DOSBox's VER SET): one line, and nothing resident.
old_dos() {
  dos_drive
  dos_run "FREEMEM >BEFORE.TXT" "VER SET 2 11" "TALKKEY >OLD.TXT" "PVSETUP PALAVER.CNF >OLDSETUP.TXT" "VER SET 5 0" \
    "FREEMEM >AFTER.TXT"
  local file
  for file in OLD.TXT OLDSETUP.TXT; do
    [ "$(tr -d '\r' <"$drive/$file")" = "Needs a 386 and DOS 3.0 or later" ] || dos_fail "$file holds $(cat "$drive/$file")"
  done
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

# A banner altered in the program file: the run ends at once, without a word and with
# nothing resident.
altered_banner() {
  dos_drive
  local at byte
  at=$(awk '/kEncipheredE$/ { getline; print $1; exit }' "$PV_DOS_DIR/TALKKEY.COM.map")
  [ -n "$at" ] || dos_fail "no enciphered banner in the map"
  at=$((at - 0x100 + 3))  # a byte of it in the file, which begins at offset 100h
  byte=$(od -An -tu1 -j $at -N 1 "$drive/TALKKEY.COM")
  printf "\\x$(printf %02x $((byte ^ 1)))" | dd of="$drive/TALKKEY.COM" bs=1 seek=$at conv=notrunc status=none
  dos_run "FREEMEM >BEFORE.TXT" "TALKKEY >SAID.TXT" "FREEMEM >AFTER.TXT"
  [ ! -s "$drive/SAID.TXT" ] || dos_fail "the altered program said $(cat "$drive/SAID.TXT")"
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

# Loaded high (LH), TALKKEY keeps its environment and its save block in upper memory,
# and its program too where that fits: a second TALKKEY run low finds it, TALKKEY /U
# frees all of it, and upper memory is as it was.
loaded_high() {
  dos_drive
  dos_run "FREEMEM /U >BEFORE.TXT" "LH TALKKEY >NUL" "FREEMEM /U >DURING.TXT" "TALKKEY >AGAIN.TXT" \
    "TALKKEY /U >REMOVED.TXT" "FREEMEM /U >AFTER.TXT"
  says AGAIN.TXT " already installed, TALKKEY /U to uninstall"
  says REMOVED.TXT " uninstalled"
  if cmp -s "$drive/BEFORE.TXT" "$drive/DURING.TXT"; then dos_fail "nothing in memory while installed"; fi
  same_file "$drive/BEFORE.TXT" "$drive/AFTER.TXT"
}

"$1"
