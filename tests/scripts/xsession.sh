# Sourced by the tests that drive the window program under a real X server,
# which run under set -euo pipefail. It gives them a temporary folder $work and
# the array pids, whose processes are ended (and the folder removed) when the
# test ends, and fail, which ends the test as failed.

work=$(mktemp -d)
pids=()
cleanup() { set +e; kill_ours "${pids[@]}"; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -z "${DISPLAY:-}" ] || echo "windows shown: $(shown_windows)"; exit 1; }

# The titles of the visible windows, and which has the focus, for a failure's report.
shown_windows() {
  local id focus
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf "'%s'%s " "$(xdotool getwindowname "$id" 2>/dev/null)" "$([ "$id" = "$focus" ] && echo ' (focus)')"
  done
}

# Ends those of the given processes that are still children of this shell: a
# number whose process has gone may already belong to someone else's.
kill_ours() {
  local p ppid
  for p in "$@"; do
    ppid=$(cut -d' ' -f4 "/proc/$p/stat" 2>/dev/null) || continue
    if [ "$ppid" = "$$" ]; then kill "$p" 2>/dev/null || true; fi
  done
}

# Exits with 77 (the test is skipped) when a program the session needs is missing.
need_xsession_tools() {
  local tool
  for tool in Xvfb openbox xdpyinfo xprop xdotool; do
    command -v "$tool" >/dev/null || { echo "CANNOT RUN: $tool is missing (tools/setup.sh installs it)"; exit 77; }
  done
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# Polls (up to 20 s) until the command succeeds; false when it never does.
poll() {
  local i
  for i in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Starts Xvfb on a display it picks itself, with openbox, and exports DISPLAY
# once the server answers and the window manager has taken the screen. Without
# -noreset the server starts over each time its last client goes, and refuses
# whoever comes in that moment (openbox, right after xdpyinfo).
start_xsession() {
  need_xsession_tools
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 & pids+=($!)
  poll test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  poll xdpyinfo || fail "the display $DISPLAY does not answer"
  openbox >"$work/openbox.txt" 2>&1 & pids+=($!)
  poll wm_running || fail "openbox did not take the screen: $(cat "$work/openbox.txt")"
}

# The window manager says it runs by a window of its own on the root window.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# The first visible window whose title matches, or nothing.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ]; }

# Waits for a visible window whose title matches, focuses it and, once the
# display says it has the focus, sends the keys. Polls: a search dies of an X
# error when a window goes away under it.
keys_to() {
  local title=$1; shift
  local id="" i
  for i in $(seq 200); do
    id=$(find_window "$title")
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window '$title'"
  for i in $(seq 100); do
    xdotool windowfocus "$id" 2>/dev/null || true
    has_focus "$id" && break
    sleep 0.1
  done
  has_focus "$id" || fail "window '$title' does not take the focus"
  xdotool key --clearmodifiers "$@"
}

# Waits until a visible window whose title matches is there.
wait_window() {
  local i
  for i in $(seq 100); do
    [ -n "$(find_window "$1")" ] && return 0
    sleep 0.1
  done
  fail "no window '$1'"
}
