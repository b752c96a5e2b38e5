#!/usr/bin/env bash
# Takes the README's pictures of the window under Xvfb:
#   scripts/screenshot.sh [problem file]   docs/screenshot.png: the problem loaded
#                                          (default examples/max_two_products.txt)
#                                          and its first "Steps" box open over the
#                                          tableau, the pivot marked
#   scripts/screenshot.sh teaching         docs/teaching.png: a hand-typed tableau
#                                          checked in the fractions view, its wrong
#                                          cells marked and the check's box open
#   scripts/screenshot.sh graph            docs/graph.png: Wyndor's problem solved with
#                                          the graph window beside the tableau
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
screen=1024x768
if [ "${1:-}" = graph ]; then
  tool=simplex_graph_screenshot
  args=()
  picture=docs/graph.png
  screen=1600x800
elif [ "${1:-}" = teaching ]; then
  tool=simplex_teaching_screenshot
  args=()
  picture=docs/teaching.png
else
  tool=simplex_screenshot
  args=("${1:-examples/max_two_products.txt}")
  picture=docs/screenshot.png
fi
cmake --preset bench >/dev/null
cmake --build --preset bench --target "$tool" >/dev/null
. scripts/xvfb.sh
start_xvfb "$screen"
out=$(mktemp)
scratch=$(mktemp -d)  # the tool's temporary settings; it is stopped, not closed
TMPDIR=$scratch "build/bench/tools/$tool" "${args[@]}" >"$out" 2>/dev/null &
app=$!
for _ in $(seq 100); do grep -q ready "$out" && break; sleep 0.1; done
sleep 0.5
window=$(xdotool search --onlyvisible --name "Simplexová metóda" | head -n 1)
# From the screen, not the window alone, so that an open box over it shows.
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$tool" = simplex_graph_screenshot ]; then
  # Both windows: from the main window's left edge to the graph's right edge.
  left=$X top=$Y bottom=$((Y + HEIGHT))
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Graph$' | head -n 1)")"
  WIDTH=$((X + WIDTH - left)) HEIGHT=$(( (Y + HEIGHT > bottom ? Y + HEIGHT : bottom) - top)) X=$left Y=$top
fi
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
kill "$app"
wait "$app" 2>/dev/null || true
rm -rf "$out" "$scratch"
echo "wrote $picture"
