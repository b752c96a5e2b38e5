#!/usr/bin/env bash
# Takes docs/screenshot.png: the window under Xvfb with a solved problem.
#   scripts/screenshot.sh [problem file]   (default: examples/max_two_products.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
problem=${1:-examples/max_two_products.txt}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target simplex_screenshot >/dev/null
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
out=$(mktemp)
build/tools/simplex_screenshot "$problem" >"$out" 2>/dev/null &
app=$!
for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
sleep 0.5
window=$(xdotool search --onlyvisible --name "Simplexová metóda" | head -n 1)
import -window "$window" docs/screenshot.png
kill "$app"
rm -f "$out"
echo "wrote docs/screenshot.png"
