#!/usr/bin/env bash
# Takes docs/teaching.png: the window under Xvfb in the fractions view, a
# hand-typed tableau checked, its wrong cells marked and the check's box open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test bench
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSIMPLEX_SANITIZE=OFF -DSIMPLEX_WINDOW=ON -DSIMPLEX_BENCH=ON >/dev/null
cmake --build build --target simplex_teaching_screenshot >/dev/null
. scripts/xvfb.sh
start_xvfb 1024x768
out=$(mktemp)
build/tools/simplex_teaching_screenshot >"$out" 2>/dev/null &
app=$!
for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
sleep 0.5
window=$(xdotool search --onlyvisible --name "Simplexová metóda" | head -n 1)
# From the screen, not the window alone, so that the open box over it shows.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/teaching.png
kill "$app"
rm -f "$out"
echo "wrote docs/teaching.png"
