#!/usr/bin/env bash
# Seeded quillor-gen runs over every degree 2-12, with and without case, each
# under a time limit: prints the slowest, and every run that did not end in time,
# ended at a dead end, or ends in a circle (its last 2,000 characters one stretch
# of up to 400 repeated). Usage: runs_end.sh [RUNS] [LENGTH] [SECONDS] [JOBS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
gen=${QUILLOR_GEN:-$top/build/quillor-gen}
runs=${1:-400} length=${2:-3000} limit=${3:-60} jobs=${4:-$(nproc)}
export gen length limit top
one() {
  local seed=$1 degree=$((2 + $1 % 11)) flag=""
  (( ($1 / 11) % 2 )) && flag=--ignore-case
  local start end err out circle
  out=$(mktemp)
  start=$(date +%s.%N)
  if ! err=$(timeout "$limit" "$gen" --texts "$top/data" --degree "$degree" --length "$length" \
        --seed "$seed" $flag 2>&1 >"$out"); then
    echo "TIMEOUT seed $seed degree $degree $flag"; rm -f "$out"; return
  fi
  end=$(date +%s.%N)
  circle=$(awk 'BEGIN { RS = "^$" } { t = $0; sub(/\n$/, "", t); n = length(t); if (n < 2000) exit
    t = substr(t, n - 1999); for (p = 1; p <= 400; ++p) if (substr(t, p + 1) == substr(t, 1, 2000 - p)) {
      print substr(t, 2001 - p); exit } }' "$out")
  rm -f "$out"
  [ -n "$err" ] && echo "NOTE seed $seed degree $degree $flag: $err"
  [ -n "$circle" ] && echo "CIRCLE seed $seed degree $degree $flag: \"$circle\" over and over"
  printf 'TIME %s seed %s degree %s %s\n' "$(awk "BEGIN { printf \"%.2f\", $end - $start }")" "$seed" "$degree" "$flag"
}
export -f one
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'one {}' > /tmp/runs_end.$$
grep -v '^TIME' /tmp/runs_end.$$ || true
echo "runs: $(grep -c '^TIME' /tmp/runs_end.$$) of $runs ended; slowest:"
grep '^TIME' /tmp/runs_end.$$ | sort -k2 -n -r | head -5
rm -f /tmp/runs_end.$$
