#!/usr/bin/env bash
# Times the real window under Xvfb on a 20 x 20 problem (or the given file):
# loading it through the open dialog, pressing "Simplex method" to the first
# "Steps" box, and pressing OK to each next box, painted on screen. Prints the
# median and the slowest of each over the runs (default 7).
#   bench/window_latency.sh [runs] [problem file]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
runs=${1:-7}
problem=${2:-bench/problems/dense_20x20.txt}
cmake --preset bench >/dev/null
cmake --build --preset bench --target simplex_latency >/dev/null
. scripts/xvfb.sh
start_xvfb 1280x1024
samples=$(mktemp)
trap 'rm -f "$samples"; kill $XVFB_PID 2>/dev/null || true' EXIT
build/bench/tools/simplex_latency "$problem" "$runs" >"$samples" 2>/dev/null
printf '%s, %d runs under Xvfb, milliseconds\n' "$problem" "$runs"
printf '%-6s %6s %8s %8s %8s\n' "" count median p95 slowest
for kind in load first step; do
  sort -g -k2 "$samples" | awk -v kind="$kind" '$1 == kind {v[++n] = $2}
    END {if (n) printf "%-6s %6d %8.1f %8.1f %8.1f\n", kind, n,
      (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), v[int((n * 95 + 99) / 100)], v[n]}'
done
# The slowest step of each solve, as a user meets it once per problem.
awk '$1 == "first" {++run} $1 == "step" && $2 > worst[run] {worst[run] = $2}
  END {for (r in worst) print worst[r]}' "$samples" | sort -g |
  awk '{v[++n] = $1} END {if (n) printf "slowest step of a solve: median %.1f over %d solves\n",
    (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), n}'
