#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIMPLEX_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target Simplex
exec build/window/Simplex
