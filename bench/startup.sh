#!/usr/bin/env bash
# Times start-up to the first shown window, and the peak memory once it is
# shown, under Xvfb: the real program beside a bare Qt window with the same
# widgets. Prints the median of N runs (default 9) and the ratio.
#   bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
runs=${1:-9}
cmake --preset bench >/dev/null
cmake --build --preset bench --target Simplex bare_window >/dev/null

. scripts/xvfb.sh
start_xvfb 1280x1024

# One run: milliseconds to a visible window named $2, and the peak resident KiB.
measure() {
  local program=$1 title=$2
  local start now pid
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do :; done
  now=$(date +%s%N)
  sleep 0.3
  local peak
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (now - start) / 1000000 )) $peak"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

report() {
  local name=$1 program=$2 title=$3 times=() peaks=()
  measure "$program" "$title" >/dev/null  # warm the caches
  for _ in $(seq "$runs"); do
    read -r ms kib < <(measure "$program" "$title")
    times+=("$ms")
    peaks+=("$kib")
  done
  local t p
  t=$(printf '%s\n' "${times[@]}" | median)
  p=$(printf '%s\n' "${peaks[@]}" | median)
  echo "$name $t $p"
}

read -r _ appMs appKib < <(report simplex build/bench/window/Simplex "Simplexová metóda")
read -r _ bareMs bareKib < <(report bare build/bench/bench/bare_window "Bare window")
printf 'median of %d runs under Xvfb\n' "$runs"
printf '%-12s %8s %12s\n' "" "start ms" "peak RSS MiB"
printf '%-12s %8d %12.1f\n' Simplex "$appMs" "$(echo "$appKib / 1024" | bc -l)"
printf '%-12s %8d %12.1f\n' "bare Qt" "$bareMs" "$(echo "$bareKib / 1024" | bc -l)"
printf '%-12s %8.2f %12.2f\n' ratio "$(echo "$appMs / $bareMs" | bc -l)" "$(echo "$appKib / $bareKib" | bc -l)"
