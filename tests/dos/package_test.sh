#!/usr/bin/env bash
# What a sysop gets (the DOS build's dist/): the programs, the help file and the README,
# and one ZIP archive that holds them and a FILE_ID.DIZ that a board's file list shows
# whole (at most 10 lines of 45 characters). The texts are DOS text files in plain
# ASCII, every line ended by CR LF and at most 79 columns wide, so that TYPE shows them.
# usage: package_test.sh DIST ARCHIVE
set -euo pipefail
dist=$1
archive=$2
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/pv-package-XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

[ "$(ls "$dist" | sort | tr '\n' ' ')" = "$archive PVSETUP.COM PVSETUP.HLP README.TXT TALKKEY.COM " ] ||
  fail "dist/ holds $(ls "$dist")"
(cd "$unpacked" && cmake -E tar xf "$dist/$archive")
[ "$(ls "$unpacked" | sort | tr '\n' ' ')" = "FILE_ID.DIZ PVSETUP.COM PVSETUP.HLP README.TXT TALKKEY.COM " ] ||
  fail "the archive holds $(ls "$unpacked")"
for file in PVSETUP.COM PVSETUP.HLP README.TXT TALKKEY.COM; do
  cmp "$dist/$file" "$unpacked/$file" || fail "$file in the archive differs"
done

# A DOS text: plain ASCII lines of at most `width` characters, each ended by CR LF.
dos_text() {
  local file=$1 width=$2
  LC_ALL=C grep -n '[^ -~'$'\r'']' "$file" && fail "$file holds other than plain ASCII"
  [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || fail "$file has a line without CR LF"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$file does not end with CR LF"
  local longest
  longest=$(tr -d '\r' <"$file" | awk '{ if (length > n) n = length } END { print n }')
  ((longest <= width)) || fail "$file has a line of $longest characters"
}
dos_text "$unpacked/README.TXT" 79
dos_text "$unpacked/FILE_ID.DIZ" 45
lines=$(wc -l <"$unpacked/FILE_ID.DIZ")
((lines <= 10)) || fail "FILE_ID.DIZ has $lines lines"
