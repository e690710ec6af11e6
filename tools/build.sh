#!/usr/bin/env bash
# Configures and builds Quillor in ./build (set BUILD_DIR to build elsewhere).
# Arguments go to the configure step, those after "--" to the build step:
#   tools/build.sh -DBUILD_TESTING=OFF -- --target quillor
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
configure=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
if [ $# -gt 0 ]; then shift; fi  # the "--"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
