#!/usr/bin/env bash
# The undo history's memory through a long session in the real window (on
# the offscreen platform): 100 loads and solves of two 20 x 20 problems in
# turn, then 300 "Pivot here" on one; resident memory above the start, in MiB.
#   bench/history_memory.sh [loads] [pivots]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
loads=${1:-100}
pivots=${2:-300}
cmake --preset bench >/dev/null
cmake --build --preset bench --target simplex_history_memory >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
a=bench/problems/dense_20x20.txt
# The second problem: the same rows in reverse order, another road of steps.
awk 'NR <= 3 {print; next} {rows[++n] = $0} END {
  for (i = 1; i <= 20; ++i) print rows[21 - i]; for (i = 21; i <= n; ++i) print rows[i] }' "$a" >"$work/b.txt"
QT_QPA_PLATFORM=offscreen build/bench/tools/simplex_history_memory "$a" "$work/b.txt" "$loads" "$pivots" |
  awk '$1 == "start" {start = $2; print; next}
       {printf "%s %.1f MiB (%+.1f above start)", $1, $2, $2 - start; for (i = 3; i <= NF; ++i) printf " %s", $i; print ""}'
