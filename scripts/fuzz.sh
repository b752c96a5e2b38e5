#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for
# the given number of seconds (default 300), growing a work corpus seeded from
# fuzz/corpus. New inputs worth keeping can be copied back by hand.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build test fuzz
seconds=${1:-300}
shift || true
targets=("${@:-problem_file number_text}")
read -r -a targets <<< "${targets[*]}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSIMPLEX_SANITIZE=ON -DSIMPLEX_FUZZ=ON -DSIMPLEX_WINDOW=OFF -DSIMPLEX_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  work="fuzz/corpus-work/$target"
  mkdir -p "$work"
  cp -n "fuzz/corpus/$target"/* "$work"/ 2>/dev/null || true
  echo "== $target for ${seconds}s"
  "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -max_len=4096 "$work" 2>&1 | grep -E 'stat::|Done|ERROR|SUMMARY|crash|timeout' || true
done
