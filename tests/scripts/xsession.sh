# Sourced by the tests that drive the window program under a real X server.
# The caller defines fail, the array pids (killed when it ends) and the folder $work.

# Ends those of the given processes that are still children of this shell: a
# number whose process has gone may already belong to someone else's.
kill_ours() {
  local p ppid
  for p in "$@"; do
    ppid=$(cut -d' ' -f4 "/proc/$p/stat" 2>/dev/null) || continue
    [ "$ppid" = "$$" ] && kill "$p" 2>/dev/null
  done
  return 0
}

# Starts Xvfb on a display it picks itself, with openbox, and exports DISPLAY.
start_xsession() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >/dev/null 2>&1 & pids+=($!)
  sleep 0.5
}

# Waits for a visible window whose title matches, focuses it and sends keys.
# Polls: a search dies of an X error when a window goes away under it.
keys_to() {
  local title=$1; shift
  local id="" i
  for i in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window '$title'"
  sleep 0.3
  xdotool windowfocus "$id" 2>/dev/null; sleep 0.2
  xdotool key --clearmodifiers "$@"
}

# Waits until a visible window whose title matches is there.
wait_window() {
  local i
  for i in $(seq 100); do
    [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" ] && return 0
    sleep 0.1
  done
  fail "no window '$1'"
}
