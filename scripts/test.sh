#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, warnings being
# errors: the test preset (build/test), the AddressSanitizer +
# UndefinedBehaviorSanitizer preset (build/asan) and the same tests built
# with clang (build/clang-test), so that neither compiler's complaints go
# unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test

jobs=$(nproc)
for preset in test asan clang-test; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
