#!/usr/bin/env bash
# Installs what building and running need, builds the release preset
# (build/release) and starts the window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target Simplex
exec build/release/window/Simplex "$@"
