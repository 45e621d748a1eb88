# The DOS harness: runs the DOS programs in DOSBox with a folder as drive C:, keys
# typed by the typist (TYPIST.COM) or, where a key must come through the keyboard
# interrupt, pressed on an X display of DOSBox's own; and the same key script on the
# simulated PC, for comparison. Sourced by the tests of tests/dos/.
#
# From the build (CTest sets them): PV_DOS_DIR, the DOS programs and PVSETUP.HLP;
# PV_DOS_SESSION and PV_DOS_SCREEN, the host tools.
set -euo pipefail

# A wait of the typist lasts at most 15 seconds; a run that has not ended well after
# that is stuck where no typist waits.
readonly dos_time_limit=40

# Each run is a process group of its own (DOSBox, and for the keyboard Xvfb and the
# key presser), ended as a whole.
dos_runs=()
dos_stop() {
  local run
  for run in "${dos_runs[@]}"; do kill -TERM -- "-$run" 2>/dev/null || true; done
  for run in "${dos_runs[@]}"; do wait "$run" 2>/dev/null || true; done
  dos_runs=()
}
dos_cleanup() {
  dos_stop
  [ -z "${dos_root:-}" ] || rm -rf "$dos_root"
}
trap dos_cleanup EXIT

# A fresh drive C: with the DOS programs and the help file ($drive), and a folder for
# the simulated PC's run ($sim_drive) with the help file alone.
dos_drive() {
  dos_root=$(mktemp -d "${TMPDIR:-/tmp}/pv-dos-XXXXXX")
  drive=$dos_root/c
  sim_drive=$dos_root/sim
  mkdir "$drive" "$sim_drive"
  cp "$PV_DOS_DIR"/*.COM "$PV_DOS_DIR/PVSETUP.HLP" "$drive/"
  cp "$PV_DOS_DIR/PVSETUP.HLP" "$sim_drive/"
}

# A file on drive C: (and in the sim's folder), from standard input.
dos_file() {
  local name=$1
  cat >"$drive/$name"
  cp "$drive/$name" "$sim_drive/$name"
}

dos_config() {
  cat >"$dos_root/dosbox.conf" <<CONF
[sdl]
output=surface
autolock=false
waitonerror=false
usescancodes=true
[dosbox]
machine=svga_s3
memsize=16
captures=$dos_root/captures
[cpu]
core=normal
cputype=386
cycles=fixed 20000
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
keyboardlayout=none
CONF
}

dos_fail() {
  dos_stop  # DOSBox writes its log out as it ends
  echo "FAILED: $*"
  echo "--- DOSBox log"
  cat "$dos_root/dosbox.log" 2>/dev/null || true
  if [ -s "$dos_root/xvfb.log" ]; then
    echo "--- the X server's log"
    cat "$dos_root/xvfb.log"
  fi
  if [ -f "$drive/FAILED.SCR" ]; then
    echo "--- the screen when \"$(cat "$drive/FAILED.TXT" 2>/dev/null)\" did not appear"
    "$PV_DOS_SCREEN" show "$drive/FAILED.SCR"
  fi
  echo "--- drive C:"
  ls -l "$drive"
  exit 1
}

# Presses, on DOSBox's X display, the keys that a program asks for in XKEY.TXT (key
# names as xdotool knows them), until the run ends.
dos_press_keys() {
  local window
  window=$(xdotool search --sync --class dosbox | head -n 1)
  while kill -0 "$1" 2>/dev/null; do
    if [ -s "$drive/XKEY.TXT" ]; then
      local keys
      keys=$(tr -d '\r' <"$drive/XKEY.TXT")
      rm -f "$drive/XKEY.TXT"
      # shellcheck disable=SC2086
      xdotool windowfocus --sync "$window" key --delay 100 $keys
    fi
    sleep 0.1
  done
}

# DOSBox on an X server of its own, with the key presser. The server picks a free display
# itself, so runs side by side never race for one.
dos_keyboard_dosbox() {
  rm -f "$dos_root/display"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$dos_root/display" 2>"$dos_root/xvfb.log" &
  local xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  until [ -s "$dos_root/display" ]; do
    kill -0 $xvfb 2>/dev/null || { cat "$dos_root/xvfb.log"; echo "Xvfb did not start"; exit 1; } >>"$dos_root/dosbox.log"
    sleep 0.05
  done
  local DISPLAY
  export DISPLAY=:$(cat "$dos_root/display")
  SDL_AUDIODRIVER=dummy dosbox -conf "$dos_root/dosbox.conf" -noconsole \
    -c "mount c $drive" -c c: -c RUN.BAT >>"$dos_root/dosbox.log" 2>&1 &
  local dosbox=$!
  dos_press_keys $dosbox &
  trap "kill $dosbox $! $xvfb 2>/dev/null" EXIT
  wait $dosbox
}

# Runs the batch lines given as arguments in DOSBox; the run must reach its end within
# the time limit. With --keyboard first, DOSBox runs on an X display of its own so that
# keys can arrive through the keyboard interrupt.
dos_run() {
  local keyboard=no
  if [ "$1" = --keyboard ]; then
    keyboard=yes
    shift
  fi
  { echo "@ECHO OFF"; printf '%s\n' "$@"; echo "ECHO done>DONE.TXT"; echo "EXIT"; } | sed 's/$/\r/' >"$drive/RUN.BAT"
  dos_config
  rm -f "$drive/DONE.TXT"
  local started=$SECONDS
  if [ $keyboard = yes ]; then
    : >"$dos_root/dosbox.log"
    dos_root=$dos_root drive=$drive setsid bash -c "$(declare -f dos_keyboard_dosbox dos_press_keys); dos_keyboard_dosbox" &
  else
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy setsid dosbox -conf "$dos_root/dosbox.conf" -noconsole \
      -c "mount c $drive" -c c: -c RUN.BAT >"$dos_root/dosbox.log" 2>&1 &
  fi
  local run=$!
  dos_runs+=("$run")
  while kill -0 "$run" 2>/dev/null; do
    if [ -f "$drive/FAILED.SCR" ]; then sleep 0.5; dos_fail "the run"; fi
    if ((SECONDS - started > dos_time_limit)); then dos_fail "the run did not end in $dos_time_limit seconds"; fi
    sleep 0.2
  done
  [ -f "$drive/DONE.TXT" ] || dos_fail "DOSBox ended before the batch did"
  echo "DOSBox run: $((SECONDS - started)) s"
}

# Runs programs (command lines given after the key script of $drive) on the simulated
# PC in $sim_drive.
sim_run() {
  (cd "$sim_drive" && "$PV_DOS_SESSION" "$@") >"$dos_root/sim.out" || dos_fail "the simulated PC's run"
}

# The files' bytes agree.
same_file() {
  cmp "$1" "$2" || dos_fail "$1 and $2 differ"
}

# Two kept text pages agree byte for byte, but in the rows named after them.
same_page() {
  "$PV_DOS_SCREEN" compare "$@" || dos_fail "the pages $1 and $2 differ"
}

# A kept text page shows a text.
page_shows() {
  "$PV_DOS_SCREEN" show "$1" | grep -qF -- "$2" || { "$PV_DOS_SCREEN" show "$1"; dos_fail "$1 does not show \"$2\""; }
}
