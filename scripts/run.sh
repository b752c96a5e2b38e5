#!/usr/bin/env bash
# Installs what is missing, builds, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build folder is the test command's too, so it is configured the same way.
scripts/deps.sh build test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSIMPLEX_SANITIZE=OFF -DSIMPLEX_WINDOW=ON -DSIMPLEX_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target Simplex
exec build/window/Simplex
