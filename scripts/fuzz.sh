#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan, every
# library instrumented for coverage) and runs each for the given number of
# seconds (default 600), growing a work corpus seeded from fuzz/corpus. Then
# merges what it found, minimised, back into fuzz/corpus; crashes, hangs and
# leaks are left in fuzz/findings/<target>/.
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build fuzz
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(problem_file number_text model)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  work="build/fuzz/corpus-work/$target"
  findings="fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  echo "== $target for ${seconds}s"
  # Fork mode goes on after a hang (left in findings) instead of stopping.
  log="build/fuzz/$target.log"
  "build/fuzz/fuzz/${target}_fuzz" -fork=1 -ignore_timeouts=1 -max_total_time="$seconds" \
    -timeout=10 -max_len=4096 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" \
    >"$log" 2>&1 || true
  grep -E '^#[0-9]+: cov' "$log" | sed -n '1p;$p'
  grep -E 'ERROR|SUMMARY|Test unit written|crash-|timeout-' "$log" | sort -u | head -20 || true
  # Keep only inputs that add coverage over the kept corpus, minimised.
  "build/fuzz/fuzz/${target}_fuzz" -merge=1 -timeout=10 "fuzz/corpus/$target" "$work" 2>&1 |
    grep -E 'MERGE-OUTER: [0-9]+ new files' || true
  rmdir "$findings" 2>/dev/null || true
done
