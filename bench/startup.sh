#!/usr/bin/env bash
# Times start-up to the first shown window, and the peak memory once it is
# shown, under Xvfb: the real program beside a bare Qt window with the same
# widgets. Prints the median of N runs (default 9) and the median ratio.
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

# The two programs take turns, run by run, so that a change in the machine's
# speed falls on both alike; the ratios are the medians of each pair's.
for program in build/bench/window/Simplex build/bench/bench/bare_window; do
  title="Simplexová metóda"
  [ "$program" = build/bench/bench/bare_window ] && title="Bare window"
  measure "$program" "$title" >/dev/null  # warm the caches
done
appTimes=() appPeaks=() bareTimes=() barePeaks=() timeRatios=() peakRatios=()
for _ in $(seq "$runs"); do
  read -r appMs appKib < <(measure build/bench/window/Simplex "Simplexová metóda")
  read -r bareMs bareKib < <(measure build/bench/bench/bare_window "Bare window")
  appTimes+=("$appMs"); appPeaks+=("$appKib"); bareTimes+=("$bareMs"); barePeaks+=("$bareKib")
  timeRatios+=("$(echo "$appMs / $bareMs" | bc -l)")
  peakRatios+=("$(echo "$appKib / $bareKib" | bc -l)")
done
med() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf 'median of %d runs under Xvfb, the two programs in turn\n' "$runs"
printf '%-12s %8s %12s\n' "" "start ms" "peak RSS MiB"
printf '%-12s %8d %12.1f\n' Simplex "$(med "${appTimes[@]}")" "$(echo "$(med "${appPeaks[@]}") / 1024" | bc -l)"
printf '%-12s %8d %12.1f\n' "bare Qt" "$(med "${bareTimes[@]}")" "$(echo "$(med "${barePeaks[@]}") / 1024" | bc -l)"
printf '%-12s %8.2f %12.2f\n' ratio "$(med "${timeRatios[@]}")" "$(med "${peakRatios[@]}")"
