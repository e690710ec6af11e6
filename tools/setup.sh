#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillor need,
# but only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libxkbcommon-x11-0 libxcb-cursor0
  libgtest-dev libgmock-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils xdotool openbox imagemagick librsvg2-bin
  python3
  at-spi2-core python3-pyatspi dbus-x11
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
  desktop-file-utils file appstream dpkg-dev libglib2.0-bin xdg-utils
  lintian help2man man-db bash-completion python3-debian
  emscripten chromium
)
# node and npm for the web page's tests, unless a node is there already (one
# not from Debian brings its own npm, and Debian's would conflict with it).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

# The web tests' client, puppeteer-core, as package-lock.json pins it. It drives
# the system's Chromium and never downloads a browser of its own.
web_tests() {
  local tests="$top/tests/web"
  [ -d "$tests/node_modules/puppeteer-core" ] && return 0
  echo "setup: installing the web tests' npm packages" >&2
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}
top=$(cd "$(dirname "$0")/.." && pwd)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  web_tests
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "setup: installing ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
web_tests
