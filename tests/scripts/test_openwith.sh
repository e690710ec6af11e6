#!/usr/bin/env bash
# Text files opened with the installed Quillor, under a real X server: named to
# the launcher from the caller's folder (relative names too), refused when one
# is missing, and opened by the desktop as a file manager's "Öffnen mit" does,
# through the desktop entry's MimeType= and %F in a home of the test's own.
# Each time the settings file tells which texts the window took. Exit 77
# (skipped) when a tool is missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
source "$(dirname "$0")/xsession.sh"
for tool in gio xdg-mime update-desktop-database desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "CANNOT RUN: $tool is missing (tools/setup.sh installs it)"; exit 77; }
done

prefix=$work/prefix
cmake --install "$bin" --prefix "$prefix" >"$work/install.txt" 2>&1 || fail "cmake --install: $(cat "$work/install.txt")"
desktop=$prefix/share/applications/quillor.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"

texts=$work/texte; mkdir -p "$texts/unter"
printf 'Der Hund lief über die Wiese und fand einen Knochen im Gras.\n%.0s' {1..10} >"$texts/tiere.txt"
printf 'Es war einmal ein König, der hatte drei Töchter.\n%.0s' {1..10} >"$texts/unter/märchen.txt"

# The desktop's own view, in a home of the test's: the entry installed where
# the desktop looks, its MIME cache made as the package system makes it.
home=$work/home; mkdir -p "$home/.config" "$home/.local/share"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_DATA_DIRS=$prefix/share:/usr/share
update-desktop-database "$prefix/share/applications"

start_xsession

# Waits for the window started in the background ($app, when it is ours),
# answering the about box, a box titled $1 when given, then closing it.
close_window() {
  keys_to '^Info$' Return
  if [ -n "${1:-}" ]; then keys_to "^$1\$" Return; fi
  keys_to '^Quillor 1\.0 - \[bereit\]$' alt+F4
  keys_to '^Bestätigung$' Return
}
finish() {
  poll ended "$app" || { kill_ours "$app"; fail "Quillor did not end"; }
  local rc=0
  wait "$app" || rc=$?
  [ "$rc" = 0 ] || fail "Quillor ended with $rc: $(cat "$work/out.txt")"
}
stored() { tr -d '\r' <"$XDG_CONFIG_HOME/Quillor.ini" 2>/dev/null | sed -n 's/^EigeneTexte=//p'; }
stored_is() { [ "$(stored)" = "$1" ]; }

# 1. The launcher, from the texts' folder: the names are the caller's, though
# the window runs in the data folder.
(cd "$texts" && QT_QPA_PLATFORM=xcb exec "$prefix/bin/quillor" tiere.txt ./unter/märchen.txt) >"$work/out.txt" 2>&1 &
app=$!; pids+=("$app")
close_window
finish
[ "$(stored)" = "$texts/tiere.txt|$texts/unter/märchen.txt" ] || fail "after the launcher: EigeneTexte=$(stored)"
echo "ok: the launcher takes relative names from the caller's folder, and the choice is stored"

# 2. A name that is not there: the file dialog's refusal after the about box,
# the texts of the last start kept.
(cd "$texts" && QT_QPA_PLATFORM=xcb exec "$prefix/bin/quillor" tiere.txt fehlt.txt) >"$work/out.txt" 2>&1 &
app=$!; pids+=("$app")
close_window Fehler
finish
[ "$(stored)" = "$texts/tiere.txt|$texts/unter/märchen.txt" ] || fail "after the refusal: EigeneTexte=$(stored)"
echo "ok: a missing file is refused in a box, and the texts before stay"

# 3. The desktop offers Quillor for text files, and opening one with it passes
# the file through %F.
gio mime text/plain >"$work/mime.txt" 2>&1 || true
sed -n '/^Registered applications:/,/^[^[:space:]]/p' "$work/mime.txt" | grep -qx $'\tquillor.desktop' \
  || fail "Quillor is not among the applications for text/plain: $(cat "$work/mime.txt")"
xdg-mime default quillor.desktop text/plain
[ "$(xdg-mime query default text/plain)" = quillor.desktop ] || fail "xdg-mime: $(xdg-mime query default text/plain)"
QT_QPA_PLATFORM=xcb gio open "$texts/unter/märchen.txt" >"$work/out.txt" 2>&1 || fail "gio open: $(cat "$work/out.txt")"
close_window
# Not our child: it has ended when its window has gone and the file is written.
no_window() { [ -z "$(find_window '^Quillor 1\.0')" ]; }
poll no_window || fail "the window opened by gio did not end"
poll stored_is "$texts/unter/märchen.txt" || fail "after gio open: EigeneTexte=$(stored)"
echo "ok: gio open starts Quillor with the file as its own text"
