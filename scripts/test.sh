#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, warnings being
# errors: the test preset (build/test) and the AddressSanitizer +
# UndefinedBehaviorSanitizer preset (build/asan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test

jobs=$(nproc)
for preset in test asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
