#!/usr/bin/env bash
# The window program as a process, under a real X server, driven by keys the way
# a user drives it: the settings file written at close (also past a file-size
# limit, through a link, for another user), and the fatal end of a broken
# installation with exit code 3. Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
program=$bin/quillor
source "$(dirname "$0")/xsession.sh"

start_xsession

# Starts Quillor in folder $1 with settings folder $2, after the shell command
# $3 when given (a limit); leaves its pid in $app.
start() {
  (cd "$1" && eval "${3:-:}" && XDG_CONFIG_HOME=$2 QT_QPA_PLATFORM=xcb exec "$program") >"$work/out.txt" 2>&1 &
  app=$!; pids+=("$app")  # a failing step leaves it to the cleanup
  keys_to '^Info$' Return  # the about box that comes up once after start
}

finish() {  # waits for the process to end; leaves its exit code in $rc
  poll ended "$app" || { kill_ours "$app"; fail "Quillor did not end"; }
  rc=0
  wait "$app" || rc=$?
}
# 1. No settings file: close at once; the file holds the nine lines, in order.
cfg=$work/cfg1; mkdir -p "$cfg"
start "$src/data" "$cfg"
keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
keys_to '^Bestätigung$' Return
finish; [ "$rc" = 0 ] || fail "normal end gave exit code $rc"
[ -f "$cfg/Quillor.ini" ] || fail "no settings file after the first close"
expected=$'[Data]\nApproximationsgrad=3\nTextlaenge=250\nMitPunkt=0\nGrossbuchstaben=1\nDrucktitel=\nSchriftArt=Arial\nSchriftFarbe=0\nSchriftGroesse=14'
actual=$(tr -d '\r' < "$cfg/Quillor.ini")
[ "$actual" = "$expected" ] || fail "settings file after first close:
$actual"
echo "ok: first close writes the nine lines"

# 2. A stored degree outside the list: the box stays empty, and the next close writes -1.
cfg=$work/cfg2; mkdir -p "$cfg"
printf '[Data]\r\nApproximationsgrad=17\r\nSchriftFarbe=255\r\nSchriftGroesse=16\r\n' > "$cfg/Quillor.ini"
start "$src/data" "$cfg"
keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
keys_to '^Bestätigung$' Return
finish; [ "$rc" = 0 ] || fail "exit code $rc"
tr -d '\r' < "$cfg/Quillor.ini" > "$work/ini2"
grep -qx 'Approximationsgrad=-1' "$work/ini2" || fail "degree 17 not written back as -1: $(cat "$work/ini2")"
grep -qx 'SchriftFarbe=255' "$work/ini2" && grep -qx 'SchriftGroesse=16' "$work/ini2" \
  || fail "font colour and size not kept: $(cat "$work/ini2")"
echo "ok: degree 17 comes back as no selection and is written as -1"

# 3. A degree typed into the field (Shift+Tab from Start selects its text) stays
# "no degree" when the confirmation takes the focus, and is stored as -1.
cfg=$work/cfg3; mkdir -p "$cfg"
start "$src/data" "$cfg"
keys_to '^Quillor 1\.0 - \[bereit\]$' shift+Tab 7 alt+F4
keys_to '^Bestätigung$' Return
finish; [ "$rc" = 0 ] || fail "exit code $rc"
tr -d '\r' < "$cfg/Quillor.ini" | grep -qx 'Approximationsgrad=-1' \
  || fail "typed degree 7 stored as: $(grep Approximationsgrad "$cfg/Quillor.ini")"
echo "ok: a typed degree is stored as -1"

# 4. Widened, then made far smaller than it can be: the window stops at its
# smallest size (client area 631 x 300 below the menu bar), where Start and Stop
# stay in view.
cfg=$work/cfg4; mkdir -p "$cfg"
start "$src/data" "$cfg"
wait_window '^Quillor 1\.0 - \[bereit\]$'
id=$(find_window '^Quillor 1\.0 - \[bereit\]$')
size_of() { xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }
width_is() { [ "$(size_of "$1" | cut -dx -f1)" = "$2" ]; }
xdotool windowsize "$id" 1000 600
poll width_is "$id" 1000 || fail "the window did not widen: $(size_of "$id")"
xdotool windowsize "$id" 300 150
poll width_is "$id" 631 || fail "window made smaller is $(size_of "$id")"
IFS=x read -r w h <<<"$(size_of "$id")"
[ "$h" -ge 300 ] && [ "$h" -lt 360 ] || fail "window made smaller is ${w}x$h"
keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
keys_to '^Bestätigung$' Return
finish; [ "$rc" = 0 ] || fail "exit code $rc"
echo "ok: the window stops at its smallest size (${w}x$h)"

# 5. and 6. A broken installation ends Quillor with the error box and exit code 3, saving nothing.
close_confirmed() {  # closes Quillor and confirms; waits for its end
  keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
  keys_to '^Bestätigung$' Return
}
temporaries() { ls -A "$1" | grep -c '^\.Quillor\.ini\.tmp-' || true; }

# 2a. A file-size limit smaller than the file: the write fails and says so in the
# error box (instead of SIGXFSZ ending Quillor), the file stays as it was.
cfg=$work/cfg-fsize; mkdir -p "$cfg"
{ printf '[Data]\r\n; '; head -c 20000 /dev/zero | tr '\0' 'x'; printf '\r\nApproximationsgrad=0x05\r\n'; } > "$cfg/Quillor.ini"
cp "$cfg/Quillor.ini" "$work/fsize-old"
start "$src/data" "$cfg" "ulimit -f 8"
close_confirmed
keys_to '^Quillor 1\.0$' Return   # the error box of the failed write
finish; [ "$rc" = 0 ] || fail "file-size limit: exit code $rc (153 is SIGXFSZ)"
cmp -s "$cfg/Quillor.ini" "$work/fsize-old" || fail "file-size limit: the file changed"
[ "$(temporaries "$cfg")" = 0 ] || fail "file-size limit: a temporary file was left"
echo "ok: past a file-size limit the error box comes and the file stays whole"

# 2b. Quillor.ini a link to a file not yet there: the link stays, the file it
# points to is made.
cfg=$work/cfg-link; mkdir -p "$cfg"
ln -s ../elsewhere/real.ini "$cfg/Quillor.ini"
start "$src/data" "$cfg"
close_confirmed
finish; [ "$rc" = 0 ] || fail "link: exit code $rc"
[ -L "$cfg/Quillor.ini" ] || fail "the link was replaced by a file"
[ "$(tr -d '\r' < "$work/elsewhere/real.ini")" = "$expected" ] || fail "the file the link points to: $(ls -la "$work/elsewhere" 2>&1)"
echo "ok: a link to a file not yet there makes that file"

# 2c. Root saving the file of another user (sudo with HOME kept): owner, group
# and mode stay.
if [ "$(id -u)" = 0 ]; then
  cfg=$work/cfg-owner; mkdir -p "$cfg"
  printf '[Data]\r\nApproximationsgrad=4\r\n' > "$cfg/Quillor.ini"
  chown 4242:4343 "$cfg/Quillor.ini"; chmod 0640 "$cfg/Quillor.ini"
  start "$src/data" "$cfg"
  close_confirmed
  finish; [ "$rc" = 0 ] || fail "owner: exit code $rc"
  [ "$(stat -c '%u:%g %a' "$cfg/Quillor.ini")" = "4242:4343 640" ] \
    || fail "owner, group, mode after the save: $(stat -c '%u:%g %a' "$cfg/Quillor.ini")"
  grep -q '^Approximationsgrad=4' "$cfg/Quillor.ini" && grep -q '^SchriftGroesse=14' "$cfg/Quillor.ini" \
    || fail "owner: the file was not written"
  echo "ok: the file of another user keeps its owner, group and mode"
else
  echo "skipped: owner and group (needs root)"
fi

# 2d. The most negative size: shown without overflow (no refused font size),
# written back as it was.
cfg=$work/cfg-size; mkdir -p "$cfg"
printf '[Data]\r\nSchriftGroesse=-2147483648\r\n' > "$cfg/Quillor.ini"
start "$src/data" "$cfg"
close_confirmed
finish; [ "$rc" = 0 ] || fail "size: exit code $rc"
grep -q 'QFont' "$work/out.txt" && fail "size: $(grep QFont "$work/out.txt")"
grep -q $'^SchriftGroesse=-2147483648\r$' "$cfg/Quillor.ini" || fail "size not written back: $(cat "$cfg/Quillor.ini")"
echo "ok: SchriftGroesse=-2147483648 is shown and written back"

# 3. to 5. A broken installation ends Quillor with the error box and exit code 3, saving nothing;
# a FIFO in place of a text is no text (it would block the open, and the window with it).
broken_run() {  # $1: what to break
  local texts=$work/texts-$1 cfg=$work/cfg-$1
  mkdir -p "$texts" "$cfg"
  cp "$src"/data/Btxt*.bxt "$texts/"
  case $1 in
    missing3) rm "$texts/Btxt3.bxt" ;;
    changed2) printf 'X' | dd of="$texts/Btxt2.bxt" bs=1 seek=1000 conv=notrunc status=none
              if cmp -s "$texts/Btxt2.bxt" "$src/data/Btxt2.bxt"; then fail "the byte was already an X"; fi ;;
    fifo2) rm "$texts/Btxt2.bxt"; mkfifo "$texts/Btxt2.bxt" ;;
  esac
  start "$texts" "$cfg"
  keys_to '^Quillor 1\.0 - \[bereit\]$' Return   # Start, with the default degree 3
  if [ "$1" = missing3 ]; then
    # "&Hilfe" opens the help beside the box, which stays open.
    keys_to '^Fehler$' alt+h
    wait_window '^Quillor - Hilfe$'
    kill -0 "$app" 2>/dev/null || fail "the box closed with the help"
  fi
  # Closed in any way, the box ends Quillor: Return presses "OK", Escape closes it.
  if [ "$1" = missing3 ]; then keys_to '^Fehler$' Return; else keys_to '^Fehler$' Escape; fi
  finish; [ "$rc" = 3 ] || fail "$1: exit code $rc, not 3"
  [ ! -e "$cfg/Quillor.ini" ] || fail "$1: settings were written"
  # The box's message is on the error stream too: it tells which it was.
  grep -qxF "$2" "$work/out.txt" || fail "$1: the program said: $(cat "$work/out.txt")"
  echo "ok: $1 ends with exit code 3, the message '$2' and no settings"
}
broken_run missing3 'Achtung: Basistexte nicht gefunden. Quillor muss neu installiert werden.'
broken_run changed2 'Achtung: Die Basistexte sind verändert worden. Quillor muss neu installiert werden.'
broken_run fifo2 'Achtung: Basistexte nicht gefunden. Quillor muss neu installiert werden.'
