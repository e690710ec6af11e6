#!/usr/bin/env bash
# The window program as a screen reader sees it: under a real X server with a
# session bus and the accessibility bus, access_check.py reads the window's tree
# through AT-SPI after a run. Exit 77 (skipped) when the tools are missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
source "$(dirname "$0")/xsession.sh"

for tool in dbus-launch /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "CANNOT RUN: $tool is missing (tools/setup.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "CANNOT RUN: python3-pyatspi is missing"; exit 77; }

start_xsession
# A session bus of our own: its daemon is ended by its number, which dbus-launch gives.
eval "$(dbus-launch --sh-syntax)"
trap 'kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true; cleanup' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)

cfg=$work/cfg; mkdir -p "$cfg"
# Slow motion at 60 characters a second: the 199 characters, a few display lines,
# take more than three seconds.
printf '[Data]\r\nApproximationsgrad=3\r\nTextlaenge=200\r\nZeitlupe=60\r\n' > "$cfg/Quillor.ini"
(cd "$src/data" && XDG_CONFIG_HOME=$cfg QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
  exec "$bin/quillor") >"$work/out.txt" 2>&1 & app=$!; pids+=($app)
keys_to '^Info$' Return

rc=0
timeout -k 5 120 /usr/bin/python3 "$(dirname "$0")/access_check.py" || rc=$?

keys_to '^Quillor 1\.0 - \[beendet\]$' alt+F4
keys_to '^Bestätigung$' Return
poll ended "$app" || fail "Quillor did not end"
[ "$rc" = 0 ] || fail "the screen reader's view (see above)"
echo "ok: Quillor as a screen reader sees it"
