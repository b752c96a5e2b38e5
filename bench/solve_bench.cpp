// The whole "Simplex method" command on random dense problems, without
// message boxes: build, every step with its display, the solution list.
#include <benchmark/benchmark.h>

#include <random>

#include "core/error.h"
#include "quiet_dialogs.h"
#include "random_problem.h"
#include "tableau/simplex.h"

namespace {

// Times the solve of each problem in turn; the sheet is typed outside the clock.
void solveInTurn(benchmark::State& state, const std::vector<Problem>& problems) {
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    const Problem& p = problems[next++ % problems.size()];
    state.PauseTiming();
    sheet::Sheet s;
    typeProblem(s, p);
    tableau::Tableau t;
    QuietDialogs dialogs;
    state.ResumeTiming();
    try {
      tableau::Button3Click(t, s, dialogs, ".");
    } catch (const core::Error&) {
      // a singular random basis: refused before any step
    }
    benchmark::DoNotOptimize(t.matrix.data());
    steps += dialogs.steps;
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

// Dense problems of `rows` constraints over 20 variables (slacks included).
void BM_SolveDense(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::mt19937 rng(7);
  std::vector<Problem> problems;
  for (int k = 0; k < 64; ++k) problems.push_back(randomProblem(rng, rows, 20 - rows, true));
  solveInTurn(state, problems);
}
BENCHMARK(BM_SolveDense)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

// 20 constraints x 20 variables, every variable basic: 20 canonical-form pivots.
void BM_SolveSquare20(benchmark::State& state) {
  std::mt19937 rng(11);
  std::vector<Problem> problems;
  for (int k = 0; k < 64; ++k) {
    Problem p = randomProblem(rng, 20, 0, true);
    for (auto& row : p.a) {
      for (auto& x : row) x = std::uniform_int_distribution<int>(1, 9)(rng);
    }
    for (int i = 0; i < 20; ++i) p.basis[i] = i + 1;
    problems.push_back(p);
  }
  solveInTurn(state, problems);
}
BENCHMARK(BM_SolveSquare20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
