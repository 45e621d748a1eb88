# The DOS harness: runs the DOS programs on a DOS platform and the same key script on
# the simulated PC, for comparison. Sourced by the tests of tests/dos/. The platform,
# PV_DOS_PLATFORM:
#
# - dosbox (the default): DOSBox with a folder as drive C:, keys typed by the typist
#   (TYPIST.COM) or, where a key must come through the keyboard interrupt, pressed on
#   an X display of DOSBox's own;
# - freedos: FreeDOS booted from a copy of a diskette (PV_FREEDOS_IMAGE) on QEMU's PC,
#   the folder's files put on the diskette and taken back after the run, every key
#   pressed on the PC's keyboard by freedos_session (PV_FREEDOS_SESSION). Without the
#   diskette the test is skipped (exit code 77).
#
# From the build (CTest sets them): PV_DOS_DIR, the DOS programs and PVSETUP.HLP;
# PV_DOS_SESSION and PV_DOS_SCREEN, the host tools.
set -euo pipefail

dos_platform=${PV_DOS_PLATFORM:-dosbox}
if [ "$dos_platform" = freedos ] && [ ! -r "${PV_FREEDOS_IMAGE:-}" ]; then
  echo "skipped: no FreeDOS diskette at \"${PV_FREEDOS_IMAGE:-}\" (README.md, \"Run the tests\", says where to put one)"
  exit 77
fi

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
# the simulated PC's run ($sim_drive) with the help file alone; the last ones go.
dos_drive() {
  [ -z "${dos_root:-}" ] || rm -rf "$dos_root"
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

# A log of the run, where there is one, under a title.
dos_log() {
  if [ -s "$dos_root/$1" ]; then
    echo "--- $2"
    cat "$dos_root/$1"
  fi
}

dos_fail() {
  dos_stop  # DOSBox writes its log out as it ends
  echo "FAILED: $*"
  dos_log dosbox.log "DOSBox log"
  dos_log xvfb.log "the X server's log"
  dos_log qemu.log "QEMU's log"
  dos_log KEYS.LOG "the keys pressed (seconds after the start)"
  if [ -f "$drive/FAILED.SCR" ]; then
    echo "--- the screen when \"$(cat "$drive/FAILED.TXT" 2>/dev/null)\" did not appear"
    "$PV_DOS_SCREEN" show "$drive/FAILED.SCR"
  elif [ -f "$dos_root/END.SCR" ]; then
    echo "--- the screen at the end of the run"
    "$PV_DOS_SCREEN" show "$dos_root/END.SCR"
  fi
  echo "--- the drive"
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
  # The server names its display as it starts listening; on a loaded machine a client
  # can still be turned away a moment longer, so DOSBox starts once one got in.
  local tries=0
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    ((++tries < 200)) || { cat "$dos_root/xvfb.log"; echo "Xvfb takes no clients"; exit 1; } >>"$dos_root/dosbox.log"
    sleep 0.05
  done
  SDL_AUDIODRIVER=dummy dosbox -conf "$dos_root/dosbox.conf" -noconsole \
    -c "mount c $drive" -c c: -c RUN.BAT >>"$dos_root/dosbox.log" 2>&1 &
  local dosbox=$!
  dos_press_keys $dosbox &
  trap "kill $dosbox $! $xvfb 2>/dev/null" EXIT
  wait $dosbox
}

# Runs the batch lines given as arguments on the platform; the run must reach its end
# within the time limit. With --keys SCRIPT, the keys of a key script on the drive are
# pressed meanwhile. With --keyboard, DOSBox runs on an X display of its own so that
# keys can arrive through the keyboard interrupt (on FreeDOS every key does).
dos_run() {
  local keyboard=no script=
  while [ "${1:-}" = --keyboard ] || [ "${1:-}" = --keys ]; do
    if [ "$1" = --keyboard ]; then
      keyboard=yes
      shift
    else
      script=$2
      shift 2
    fi
  done
  rm -f "$drive/DONE.TXT"
  if [ "$dos_platform" = freedos ]; then
    freedos_run "$script" "$@"
  elif [ -n "$script" ]; then
    dosbox_run $keyboard "TYPIST $script" "$@" "TYPIST /D"
  else
    dosbox_run $keyboard "$@"
  fi
  [ -f "$drive/DONE.TXT" ] || dos_fail "the platform ended before the batch did"
}

# A batch file of the lines, with DOS's line ends, that leaves DONE.TXT at its end.
dos_batch() {
  { echo "@ECHO OFF"; printf '%s\n' "$@"; echo "ECHO done>DONE.TXT"; } | sed 's/$/\r/'
}

dosbox_run() {
  local keyboard=$1
  shift
  { dos_batch "$@"; printf 'EXIT\r\n'; } >"$drive/RUN.BAT"
  dos_config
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
  echo "DOSBox run: $((SECONDS - started)) s"
}

# What the screen shows once FreeDOS's run of the batch has ended.
readonly freedos_end_of_run="The run has ended."

# FreeDOS on a copy of the diskette, its AUTOEXEC.BAT the batch: the drive's files go
# onto the diskette and come back, with what the run wrote, once QEMU has ended.
freedos_run() {
  local script=$1 image=$dos_root/freedos.img
  shift
  cp "$PV_FREEDOS_IMAGE" "$image"
  chmod u+w "$image"
  { dos_batch "$@"; printf 'ECHO %s\r\n' "$freedos_end_of_run"; } >"$drive/AUTOEXEC.BAT"
  local own
  own=$(freedos_files "$PV_FREEDOS_IMAGE")
  local file
  for file in "$drive"/*; do
    grep -qixF "$(basename "$file")" <<<"$own" && [ "$(basename "$file")" != AUTOEXEC.BAT ] && continue
    mcopy -o -i "$image" "$file" ::
  done
  local started=$SECONDS status=0
  "$PV_FREEDOS_SESSION" "$dos_root" "$image" "$drive" "$freedos_end_of_run" ${script:+"$drive/$script"} || status=$?
  for file in $(freedos_files "$image"); do
    grep -qxF "$file" <<<"$own" || mcopy -o -i "$image" "::$file" "$drive/$file"
  done
  ((status == 0)) || dos_fail "the FreeDOS run"
  echo "FreeDOS run: $((SECONDS - started)) s"
}

# The names of the files in a diskette image's root folder.
freedos_files() {
  mdir -b -i "$1" :: | sed -n 's|^::/||p'
}

# The bytes a DOS program's image (PVSETUP.COM, ...) takes in memory, in whole
# paragraphs, from its link map.
dos_image_bytes() {
  local end
  end=$(awk '$2 == "__image_end" { print $1; exit }' "$PV_DOS_DIR/$1.map")
  echo $(((end + 15) / 16 * 16))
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
