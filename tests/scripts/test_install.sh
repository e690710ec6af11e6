#!/usr/bin/env bash
# Quillor installed as a user gets it: an install into a temporary prefix holds
# every file in its place, its desktop entry and AppStream data are valid, and
# the programs started the installed ways (the desktop entry's Exec= in its
# Path=, the launcher, quillor-gen from an empty folder) find the installed base
# texts. Then the Debian package: its files, its dependencies, and the same
# lookups from the unpacked tree, with lintian. Both trees' manual pages render
# and name every option of the programs' --help, --version is the project's,
# and bash-completion finds the completion of quillor-gen in its place. Exit 77
# (skipped) when the X tools are missing.
set -euo pipefail
src=${1:?source dir}; bin=${2:?binary dir}
source "$(dirname "$0")/xsession.sh"

appstream_id=invalid.quillor.quillor
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bin/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $bin/CMakeCache.txt"
for tool in lintian appstreamcli desktop-file-validate man dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
[ -r /usr/share/bash-completion/bash_completion ] || fail "bash-completion is missing (tools/setup.sh installs it)"
manual_pages="quillor quillor-gen"
expected_files="bin/quillor
bin/quillor-gen
libexec/quillor/quillor
share/applications/quillor.desktop
share/bash-completion/completions/quillor-gen
share/doc/quillor/changelog.gz
share/doc/quillor/copyright
share/icons/hicolor/256x256/apps/quillor.png
share/icons/hicolor/64x64/apps/quillor.png
share/icons/hicolor/scalable/apps/quillor.svg
share/metainfo/$appstream_id.metainfo.xml
share/quillor/Btxt1.bxt
share/quillor/Btxt2.bxt
share/quillor/Btxt3.bxt
share/quillor/Btxt4.bxt
share/quillor/QUILLOR.HLP"
for page in $manual_pages; do expected_files+=$'\n'"share/man/man1/$page.1.gz"; done
# The web page, where the build made one: the folder as it was built.
if [ -d "$bin/web" ]; then
  expected_files+=$'\n'$(cd "$bin/web" && find . -type f | sed 's|^\./|share/quillor/web/|')
fi

# The value of a key of the desktop entry $1.
entry() { sed -n "s/^$2=//p" "$1"; }

# Checks the install below prefix $1 whose desktop entry was written for prefix $2.
check_tree() {
  local root=$1 prefix=$2 f
  local files
  files=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  [ "$files" = "$(LC_ALL=C sort <<<"$expected_files")" ] || fail "installed files in $root:
$files"
  for f in bin/quillor bin/quillor-gen libexec/quillor/quillor; do
    [ -x "$root/$f" ] || fail "$f is not executable"
  done
  for f in Btxt1.bxt Btxt2.bxt Btxt3.bxt Btxt4.bxt QUILLOR.HLP; do
    cmp -s "$src/data/$f" "$root/share/quillor/$f" || fail "share/quillor/$f differs from data/$f"
  done
  cmp -s "$src/data/quillor.svg" "$root/share/icons/hicolor/scalable/apps/quillor.svg" || fail "the SVG icon differs"
  if [ -d "$bin/web" ]; then
    diff -r "$bin/web" "$root/share/quillor/web" >/dev/null || fail "share/quillor/web differs from the built page"
  fi
  cmp -s "$src/data/quillor-64.png" "$root/share/icons/hicolor/64x64/apps/quillor.png" || fail "the 64 px icon differs"

  local desktop=$root/share/applications/quillor.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  [ "$(entry "$desktop" Path)" = "$prefix/share/quillor" ] || fail "Path= is '$(entry "$desktop" Path)'"
  [ "$(entry "$desktop" Exec)" = "\"$prefix/libexec/quillor/quillor\" %F" ] || fail "Exec= is '$(entry "$desktop" Exec)'"
  [ "$(entry "$desktop" MimeType)" = "text/plain;" ] || fail "MimeType= is '$(entry "$desktop" MimeType)'"
  [ "$(entry "$desktop" Icon)" = quillor ] || fail "Icon= is '$(entry "$desktop" Icon)'"
  [ "$(entry "$desktop" Categories)" = "Education;Languages;" ] || fail "Categories= is '$(entry "$desktop" Categories)'"
  [ "$(entry "$desktop" Name)" = Quillor ] || fail "Name= is '$(entry "$desktop" Name)'"
  [ "$(entry "$desktop" Comment)" = "Statistische Näherungen an die deutsche Sprache erzeugen" ] \
    || fail "Comment= is '$(entry "$desktop" Comment)'"

  appstreamcli validate --no-net "$root/share/metainfo/$appstream_id.metainfo.xml" >"$work/appstream.txt" 2>&1 \
    || fail "appstreamcli validate: $(cat "$work/appstream.txt")"
  appstreamcli validate-tree --no-net "$root" >"$work/appstream.txt" 2>&1 \
    || fail "appstreamcli validate-tree: $(cat "$work/appstream.txt")"
  grep -q "$appstream_id.metainfo.xml" "$work/appstream.txt" || fail "appstreamcli saw no metainfo: $(cat "$work/appstream.txt")"
  check_manual_pages "$root"
  cmp -s "$src/packaging/quillor-gen.bash" "$root/share/bash-completion/completions/quillor-gen" \
    || fail "the installed completion differs from packaging/quillor-gen.bash"
  [ "$(XDG_DATA_DIRS=$root/share bash -c 'source /usr/share/bash-completion/bash_completion
      __load_completion quillor-gen && complete -p quillor-gen')" = "complete -F _quillor_gen quillor-gen" ] \
    || fail "bash-completion does not find the completion of quillor-gen below $root/share"
  echo "ok: $root holds every file, its desktop entry and AppStream data are valid, its manual pages render"
}

# Each manual page renders without a warning, carries the project's version and
# names every option that its program's --help lists; --version is the project's.
check_manual_pages() {
  local root=$1 program page option
  for program in $manual_pages; do
    page=$root/share/man/man1/$program.1.gz
    MANWIDTH=80 man -l --warnings "$page" >"$work/page.txt" 2>"$work/page.err" || fail "man -l $page: $(cat "$work/page.err")"
    [ ! -s "$work/page.err" ] || fail "man -l $page warns: $(cat "$work/page.err")"
    head -n 1 "$work/page.txt" | grep -q "^${program^^}(1) " || fail "$program.1 begins: $(head -n 1 "$work/page.txt")"
    tail -n 1 "$work/page.txt" | grep -q "^Quillor $version " || fail "$program.1 ends: $(tail -n 1 "$work/page.txt")"
    grep -q '^SEE ALSO' "$work/page.txt" || fail "$program.1 has no SEE ALSO"
    "$bin/$program" --help >"$work/help.txt" || fail "$program --help"
    grep -qE '^ +--version' "$work/help.txt" || fail "$program --help lists no options: $(cat "$work/help.txt")"
    for option in $(grep -oE '^ +--[a-z-]+' "$work/help.txt"); do
      zcat "$page" | grep -qF -- "${option//-/\\-}" || fail "$program.1 lacks $option of --help"
    done
    [ "$("$bin/$program" --version | head -n 1)" = "$program (Quillor) $version" ] \
      || fail "$program --version says: $("$bin/$program" --version)"
  done
}

# quillor-gen of the tree $1, from an empty folder: the installed texts, and the
# same text as the built program reading data/.
check_gen() {
  local root=$1 empty
  empty=$(mktemp -d "$work/empty.XXXX")
  (cd "$empty" && "$root/bin/quillor-gen" --degree 3 --length 50 --seed 2718 --stats) >"$work/gen.out" 2>"$work/gen.err" \
    || fail "installed quillor-gen: $(cat "$work/gen.err")"
  "$bin/quillor-gen" --degree 3 --length 50 --seed 2718 --texts "$src/data" >"$work/ref.out" 2>/dev/null \
    || fail "built quillor-gen on $src/data"
  cmp -s "$work/gen.out" "$work/ref.out" || fail "installed quillor-gen wrote '$(cat "$work/gen.out")', not '$(cat "$work/ref.out")'"
  [ "$(wc -c <"$work/gen.out")" -ge 40 ] || fail "too little text: $(cat "$work/gen.out")"
  [ "$(head -n 1 "$work/gen.err")" = "texts: $(realpath "$root/share/quillor")" ] \
    || fail "quillor-gen --stats says: $(cat "$work/gen.err")"
  echo "ok: quillor-gen of $root reads $(head -n 1 "$work/gen.err" | cut -c8-) from an empty folder"
}

# The window program under a real X server: started as $2 in folder $1, a degree
# 3 run must end with the end message (a missing text ends it with "Fehler"
# and exit code 3 instead), and closing ends it with 0.
start_xsession

check_window() {
  local folder=$1; shift
  local cfg app rc
  cfg=$(mktemp -d "$work/cfg.XXXX")
  printf '[Data]\r\nApproximationsgrad=3\r\nTextlaenge=60\r\n' >"$cfg/Quillor.ini"
  (cd "$folder" && XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=xcb exec "$@") >"$work/window.txt" 2>&1 &
  app=$!
  keys_to '^Info$' Return                             # the about box after start
  keys_to '^Quillor 1\.0 - \[bereit\]$' Return        # Start
  keys_to '^Information$' Return                      # "Die Textgenerierung ist beendet."
  keys_to '^Quillor 1\.0 - \[beendet\]$' alt+F4
  keys_to '^Bestätigung$' Return
  poll ended "$app" || { kill_ours "$app"; fail "$* did not end"; }
  rc=0
  wait "$app" || rc=$?
  [ "$rc" = 0 ] || fail "$* in $folder ended with $rc: $(cat "$work/window.txt")"
  echo "ok: $* started in $folder runs degree 3 on the installed texts"
}

# 1. cmake --install into a temporary prefix.
prefix=$work/prefix
cmake --install "$bin" --prefix "$prefix" >"$work/install.txt" 2>&1 || fail "cmake --install: $(cat "$work/install.txt")"
check_tree "$prefix" "$prefix"
check_gen "$prefix"
desktop=$prefix/share/applications/quillor.desktop
exec_line=$(entry "$desktop" Exec)
eval "exec_cmd=(${exec_line% %F})"  # started without files
check_window "$(entry "$desktop" Path)" "${exec_cmd[@]}"
check_window "$(mktemp -d "$work/elsewhere.XXXX")" "$prefix/bin/quillor"
# The launcher passes its arguments on: --help and --version answer without a display.
env -u DISPLAY "$prefix/bin/quillor" --help >"$work/help.txt" || fail "the launcher's --help failed"
[ "$(head -n 1 "$work/help.txt")" = "Usage: quillor [OPTION]... [FILE]..." ] || fail "--help said: $(cat "$work/help.txt")"
[ "$(env -u DISPLAY "$prefix/bin/quillor" --version | head -n 1)" = "quillor (Quillor) $version" ] \
  || fail "--version said: $(env -u DISPLAY "$prefix/bin/quillor" --version)"
rc=0; env -u DISPLAY "$prefix/bin/quillor" --bogus 2>"$work/launcher.err" || rc=$?
[ "$rc" = 2 ] && [ "$(cat "$work/launcher.err")" = "quillor: unknown option '--bogus' (see --help)" ] \
  || fail "an unknown option gave $rc: $(cat "$work/launcher.err")"

# 2. The Debian package (built, looked into and unpacked, never installed here).
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "note: dpkg-deb or dpkg-shlibdeps missing, the package is not checked"
  exit 0
fi
cpack -G DEB --config "$bin/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.txt" 2>&1 || fail "cpack: $(cat "$work/cpack.txt")"
deb=$(ls "$work"/pkg/quillor_*.deb 2>/dev/null | head -n 1 || true)
[ -n "$deb" ] || fail "no package: $(cat "$work/cpack.txt")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quillor ] || fail "Package: $(field Package)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for dep in libqt6widgets6 libqt6printsupport6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation; do
  grep -qxF "$dep" <<<"$depends" || fail "Depends lacks $dep: $(field Depends)"
done
grep -qx 'qt6-translations-l10n' <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/deb-files.txt"
[ "$(cat "$work/deb-files.txt")" = "$(LC_ALL=C sort <<<"$expected_files")" ] \
  || fail "files in the package: $(cat "$work/deb-files.txt")"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not the project's $version"
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" /usr
check_gen "$work/root/usr"
zcat "$work/root/usr/share/doc/quillor/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog's newest version is not $version"
cmp -s "$src/packaging/copyright" "$work/root/usr/share/doc/quillor/copyright" || fail "the copyright file differs"
# lintian reads a binary package's copyright file as text; the format is checked here.
/usr/bin/python3 "$src/tests/scripts/check_copyright.py" "$work/root/usr/share/doc/quillor/copyright" "$src" \
  || fail "the copyright file is not sound DEP-5"
# No error and no warning: an override, with its reason beside it, would stand in the package.
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
echo "ok: the package $(basename "$deb") holds the install for /usr, declares its dependencies, and lintian finds no error or warning"
