#!/usr/bin/env bash
# Seeded quillor-gen runs over every degree 2-12, with and without case, each
# under a time limit: prints the slowest, and every run that did not end in time
# or ended at a dead end. Usage: runs_end.sh [RUNS] [LENGTH] [SECONDS] [JOBS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
gen=${QUILLOR_GEN:-$top/build/quillor-gen}
runs=${1:-400} length=${2:-3000} limit=${3:-60} jobs=${4:-$(nproc)}
export gen length limit top
one() {
  local seed=$1 degree=$((2 + $1 % 11)) flag=""
  (( ($1 / 11) % 2 )) && flag=--ignore-case
  local start end err
  start=$(date +%s.%N)
  if ! err=$(timeout "$limit" "$gen" --texts "$top/data" --degree "$degree" --length "$length" \
        --seed "$seed" $flag 2>&1 >/dev/null); then
    echo "TIMEOUT seed $seed degree $degree $flag"; return
  fi
  end=$(date +%s.%N)
  [ -n "$err" ] && echo "NOTE seed $seed degree $degree $flag: $err"
  printf 'TIME %s seed %s degree %s %s\n' "$(awk "BEGIN { printf \"%.2f\", $end - $start }")" "$seed" "$degree" "$flag"
}
export -f one
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'one {}' > /tmp/runs_end.$$
grep -v '^TIME' /tmp/runs_end.$$ || true
echo "runs: $(grep -c '^TIME' /tmp/runs_end.$$) of $runs ended; slowest:"
grep '^TIME' /tmp/runs_end.$$ | sort -k2 -n -r | head -5
rm -f /tmp/runs_end.$$
