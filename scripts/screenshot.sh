#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb with a problem loaded and
# its first "Steps" box open over the tableau, the pivot marked.
#   scripts/screenshot.sh [problem file]   (default: examples/max_two_products.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
problem=${1:-examples/max_two_products.txt}
cmake --preset bench >/dev/null
cmake --build --preset bench --target simplex_screenshot >/dev/null
. scripts/xvfb.sh
start_xvfb 1024x768
out=$(mktemp)
build/bench/tools/simplex_screenshot "$problem" >"$out" 2>/dev/null &
app=$!
for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
sleep 0.5
window=$(xdotool search --onlyvisible --name "Simplexová metóda" | head -n 1)
# From the screen, not the window alone, so that an open box over it shows.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/screenshot.png
kill "$app"
rm -f "$out"
echo "wrote docs/screenshot.png"
