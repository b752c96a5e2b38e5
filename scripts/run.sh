#!/usr/bin/env bash
# Installs what building and running need, builds the release preset
# (build/release) and starts the window. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
# The default target: the program and everything the package installs with
# it (the man page), so that `cpack --preset deb` can follow.
cmake --build --preset release
exec build/release/window/Simplex "$@"
