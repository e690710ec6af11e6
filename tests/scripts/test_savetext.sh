#!/usr/bin/env bash
# Datei -> "Text speichern..." in the window program under a real X server,
# driven by keys as a user drives it: the text saved in Windows-1252 with CR LF
# over an older file, then in UTF-8 with LF (the same text, byte for byte, once
# converted), and a write that fails (past a file-size limit) leaving the old
# file as it was. Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
program=$bin/quillor
source "$(dirname "$0")/xsession.sh"

start_xsession
command -v iconv >/dev/null || { echo "CANNOT RUN: iconv is missing"; exit 77; }

# Starts Quillor in the data folder with its home $1 (where the dialog opens) and
# the length $2, after the shell command $3 when given; runs one text to its end.
start_and_run() {
  local home=$1
  mkdir -p "$home/cfg"
  printf '[Data]\r\nTextlaenge=%s\r\n' "$2" > "$home/cfg/Quillor.ini"
  (cd "$src/data" && eval "${3:-:}" && HOME=$home XDG_CONFIG_HOME=$home/cfg QT_QPA_PLATFORM=xcb exec "$program") \
    >"$work/out.txt" 2>&1 &
  app=$!; pids+=("$app")
  keys_to '^Info$' Return
  keys_to '^Quillor 1\.0 - \[bereit\]$' Return   # Start, degree 3
  keys_to '^Information$' Return                 # the end message
  open_save
}
# Datei, then S: from Start, where the menu opens, on to "Text speichern...".
open_save() {
  keys_to '^Quillor 1\.0 - \[beendet\]$' alt+d
  sleep 0.5; xdotool key --clearmodifiers s
  sleep 0.3; xdotool key --clearmodifiers Return
  wait_window '^Text speichern$'
}
bigger_than() { [ "$(wc -c < "$1")" -gt "$2" ]; }
windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
two_named() { [ "$(windows_named "$1")" -ge 2 ]; }
# The dialog's name field has the focus: the file type is one Tab away.
choose_type() { sleep 0.3; xdotool key --clearmodifiers Tab "$1" shift+Tab; }
type_name() { xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 "$1"; }
end_quillor() {
  kill_ours "$app"
  poll ended "$app" || fail "Quillor did not end"
}

# 1. Windows-1252 over an older file: Qt asks first ("Ja"); the file is the text
# in one byte a character, ended by CR LF.
home=$work/home1; mkdir -p "$home"
printf 'alt' > "$home/Quillor-Grad-3.txt"
start_and_run "$home" 250
choose_type Down
xdotool key --clearmodifiers Return
poll two_named '^Text speichern$' || fail "no question before the old file is replaced"
xdotool key --clearmodifiers alt+j
poll bigger_than "$home/Quillor-Grad-3.txt" 3 || fail "the text was not saved"
cp "$home/Quillor-Grad-3.txt" "$work/cp1252.txt"
[ "$(wc -c < "$work/cp1252.txt")" = 251 ] || fail "249 characters and CR LF are not $(wc -c < "$work/cp1252.txt") bytes"
[ "$(tail -c 2 "$work/cp1252.txt" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "the file does not end in CR LF"
[ "$(tr -cd '\n' < "$work/cp1252.txt" | wc -c)" = 1 ] || fail "a line break inside the text"
echo "ok: saved in Windows-1252 with CR LF over the old file"

# 2. The same text again, now in UTF-8 under another name: the dialog offers the
# folder and the type of the last save, and the file is the first one converted.
open_save
choose_type Up
type_name utf8.txt
xdotool key --clearmodifiers Return
poll test -s "$home/utf8.txt" || fail "the UTF-8 file was not saved in the folder of the last save"
iconv -f WINDOWS-1252 -t UTF-8 < "$work/cp1252.txt" | sed 's/\r$//' > "$work/converted.txt"
cmp -s "$home/utf8.txt" "$work/converted.txt" || fail "the UTF-8 file is not the same text: $(od -c "$home/utf8.txt" | tail -3)"
end_quillor
echo "ok: saved in UTF-8 with LF, the same text"

# 3. A file-size limit below the text: the error box, and the old file as it was.
home=$work/home3; mkdir -p "$home"
printf 'der alte Text' > "$home/Quillor-Grad-3.txt"
start_and_run "$home" 5000 "ulimit -f 2"
xdotool key --clearmodifiers Return
poll two_named '^Text speichern$' || fail "no question before the old file is replaced"
xdotool key --clearmodifiers alt+j
keys_to '^Quillor 1\.0$' Return   # the error box of the failed write
[ "$(cat "$home/Quillor-Grad-3.txt")" = 'der alte Text' ] || fail "the old file changed: $(head -c 80 "$home/Quillor-Grad-3.txt")"
[ "$(ls -A "$home" | grep -c '^\.Quillor-Grad-3\.txt\.tmp-' || true)" = 0 ] || fail "a temporary file was left"
wait_window '^Quillor 1\.0 - \[beendet\]$'
end_quillor
echo "ok: a write that fails leaves the old file"
