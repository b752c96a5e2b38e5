#!/usr/bin/env bash
# Times the real command line beside glpsol (glpk-utils), whole processes
# started one after the other, the two programs taking turns (A B A B ...):
#   - `Simplex --version` against `glpsol --version`;
#   - `Simplex --steps` (the worked solution, every tableau) against
#     `glpsol --exact` on each 10 x 20 set of 16 problems (bench/problem_sets.h),
#     the same problems: Simplex reads them exactly, glpsol reads the LP file's
#     doubles, which are the same numbers for the integer and binary15 data.
# Prints, for each, the median time of one run of each program and the
# median of the rounds' ratios.
#   bench/command_line.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build bench
command -v glpsol >/dev/null || { echo "glpsol (glpk-utils) is needed" >&2; exit 2; }
rounds=${1:-11}
cmake --preset bench >/dev/null
cmake --build --preset bench --target Simplex write_problem_sets >/dev/null
simplex=build/bench/window/Simplex
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
build/bench/bench/write_problem_sets "$sets" >"$sets/names"

# Microseconds that running "$@" (a function of this script) takes.
elapsed() {
  local start=$EPOCHREALTIME
  "$@"
  local end=$EPOCHREALTIME
  echo $(( (${end/./} - ${start/./}) ))
}
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

versions() { for _ in $(seq 20); do "$@" --version >/dev/null; done; }
simplexSteps() { for f in "$1"/*.txt; do "$simplex" --steps "$f" >/dev/null || [ $? -eq 1 ]; done; }
glpsolExact() { for f in "$1"/*.lp; do glpsol --exact --lp "$f" >/dev/null; done; }

# One line: name, A's and B's median milliseconds per run, the median ratio.
compare() {
  local name=$1 runs=$2 a=$3 b=$4 arg=$5 as=() bs=() rs=()
  "$a" "$arg" >/dev/null; "$b" "$arg" >/dev/null  # warm the caches
  for _ in $(seq "$rounds"); do
    local ta tb
    ta=$(elapsed "$a" "$arg")
    tb=$(elapsed "$b" "$arg")
    as+=("$ta"); bs+=("$tb")
    rs+=("$(echo "$ta / $tb" | bc -l)")
  done
  printf '%-40s %10.3f %10.3f %8.2f\n' "$name" \
    "$(printf '%s\n' "${as[@]}" | median | awk -v n="$runs" '{print $1 / n / 1000}')" \
    "$(printf '%s\n' "${bs[@]}" | median | awk -v n="$runs" '{print $1 / n / 1000}')" \
    "$(printf '%s\n' "${rs[@]}" | median)"
}
simplexVersion() { versions "$simplex"; }
glpsolVersion() { versions glpsol; }

printf 'median of %d rounds, each program in turn; ms per run\n' "$rounds"
printf '%-40s %10s %10s %8s\n' "" "Simplex" "glpsol" "ratio"
compare "--version" 20 simplexVersion glpsolVersion ""
while read -r set; do
  compare "--steps / --exact $set" 16 simplexSteps glpsolExact "$sets/$set"
done <"$sets/names"
