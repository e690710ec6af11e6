#!/usr/bin/env bash
# The window program killed at random moments of its save, again and again: the
# settings file is each time the old one or the new one, complete, and no
# temporary file is left (one a kill leaves in the instant between naming it and
# the rename is removed by the next save). The file is large, so that the save
# takes long enough for kills to land inside it. Exit 77 (skipped) when the X
# tools are missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
program=$bin/quillor
kills=${QUILLOR_SAVEKILLS:-50}  # of a Quillor still running; one that ended first does not count
source "$(dirname "$0")/xsession.sh"

start_xsession
cfg=$work/cfg; mkdir -p "$cfg"
ini=$cfg/Quillor.ini

# The old file: keys in forms that a save writes otherwise, so that every key
# the save has written shows, and a mix of old and new would too.
{ printf '[Data]\r\n; '; head -c 8000000 /dev/zero | tr '\0' 'x'
  printf '\r\nApproximationsgrad=0x05\r\nMitPunkt=2\r\nGrossbuchstaben=7\r\nSchriftFarbe=$FF\r\n'; } > "$work/old"

start() {  # Quillor up, the about box gone; its pid in $app
  (cd "$src/data" && XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=xcb exec "$program") >"$work/out.txt" 2>&1 &
  app=$!; pids+=("$app")
  keys_to '^Info$' Return
  keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
  wait_window '^Bestätigung$'
}
now_ms() { date +%s%3N; }
gone() { ended "$app"; }
temporaries() { ls -A "$cfg" | grep '^\.Quillor\.ini\.tmp-' || true; }

# A confirmed close left to its end; how long it takes up to the end of Quillor
# in $span. The machine's load changes that as the test goes on, so it is
# measured again after a kill that came too late and before every tenth kill.
whole_close() {
  keys_to '^Bestätigung$' Return; local t0; t0=$(now_ms)
  for _ in $(seq 2000); do gone && break; sleep 0.005; done
  span=$(( $(now_ms) - t0 )); wait "$app" || fail "the close ended with $?"
  spans+=("$span")
}
spans=()

# The new file.
cp "$work/old" "$ini"
start
whole_close
cp "$ini" "$work/new"
cmp -s "$work/old" "$work/new" && fail "the save changed nothing"
grep -q $'^Approximationsgrad=5\r$' "$work/new" && grep -q $'^SchriftFarbe=255\r$' "$work/new" \
  || fail "the new file: $(tail -c 300 "$work/new")"
[ -z "$(temporaries)" ] || fail "a save left $(temporaries)"
echo "a close with its save takes $span ms"

old=0 new=0 killed=0 left=0 k=0 late=0
while [ "$killed" -lt "$kills" ]; do
  if [ "$late" = 1 ] || { [ "$k" -gt 0 ] && [ $((k % 10)) = 0 ]; }; then
    cp "$work/old" "$ini"
    start
    whole_close
    cmp -s "$ini" "$work/new" || fail "a close left alone did not write the new file"
  fi
  k=$((k + 1)); [ "$k" -le $((3 * kills)) ] || fail "only $killed of $k kills found Quillor still running (closes took ${spans[*]} ms)"
  cp "$work/old" "$ini"
  start
  delay=$(( RANDOM % (span + 1) ))
  keys_to '^Bestätigung$' Return
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  if gone; then late=1; else late=0; killed=$((killed + 1)); fi
  kill -9 "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true
  if cmp -s "$ini" "$work/old"; then old=$((old + 1))
  elif cmp -s "$ini" "$work/new"; then new=$((new + 1))
  else fail "kill $k after $delay ms: neither the old file nor the new one ($(stat -c %s "$ini") bytes)"; fi
  if [ -n "$(temporaries)" ]; then
    left=$((left + 1))
    start; whole_close
    [ -z "$(temporaries)" ] || fail "kill $k: the next save left $(temporaries)"
  fi
done
echo "$k closes, $killed killed while Quillor ran: $old found the old file, $new the new one;" \
  "$left left a temporary file, removed by the next save; closes left alone took ${spans[*]} ms"
[ "$old" -gt 0 ] && [ "$new" -gt 0 ] || fail "the kills did not land both before and after the save's rename"
echo "ok: killed during the save, the file is old or new and whole"
