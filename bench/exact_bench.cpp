// The exact solve beside GLPK's exact simplex (glp_exact) and beside the
// double-precision steps it replaced, on the seeded sets of problem_sets.h:
// dense, mixed-sign and sparse problems with integer, decimal (two to six
// decimals), fifteen-digit decimal and fifteen-digit binary-fraction data.
// Sizes: 10 constraints over 10 variables and 10 slacks (the sheet's
// 10 x 20), and 20 over 20 and 20 slacks (a 21 x 42 tableau, beyond the
// sheet, as a bound).
//
// "per_step" is the time of one pivot with its decisions. Every solve starts
// from its starting tableau, made outside the timing as GLPK's problem is
// loaded outside it. BM_Exact reports
// every step's tableau in rationals to a callback, as the window has them;
// BM_ExactVerdict solves with no callback (the rationals written once, at the
// end). GLPK takes its data as doubles, so glp_exact is timed only on the
// sets that doubles hold exactly (integer and binary15), where it solves the
// same problems; its verdicts are checked against the exact solve's. The
// Pivots benchmarks replay the exact solve's own pivots to compare the
// arithmetic alone: normalised GMP rationals (tableau::pivot) against a bare
// fraction-free integer form (Edmonds / Bareiss), the form the solve works on.
//
// The solvers of one set are registered side by side and, by default, run in
// random interleaved repetitions (Google Benchmark's
// --benchmark_enable_random_interleaving), so that drift of the machine's
// speed falls on all of them alike; a table of medians per solve and the
// ratios follows.
#include <benchmark/benchmark.h>

#include <gmpxx.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "double_simplex.h"
#include "lp/program.h"
#include "number_text/exact_text.h"
#include "problem_sets.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

#ifdef SIMPLEX_HAVE_GLPK
#include <glpk.h>
#endif

namespace {

using lp::Rational;
using problem_sets::Data;
using problem_sets::Shape;

struct Set {
  std::vector<lp::Program> problems;
  std::vector<tableau::ExactTableau> starts;  // the starting tableau of each
  std::vector<std::vector<lp::Step>> steps;   // the exact solve's pivots of each
};

int runExact(tableau::ExactTableau t, std::vector<lp::Step>* steps = nullptr) {
  int count = 0;
  (void)tableau::solve(t, [&](const lp::Step& s, const tableau::ExactTableau& after) {
    ++count;
    benchmark::DoNotOptimize(after.m.data());
    if (steps) steps->push_back(s);
  });
  return count;
}

const Set& set(int rows, Shape shape, Data data) {
  static std::map<std::string, Set> sets;
  const std::string key = problem_sets::setName(rows, shape, data);
  if (const auto found = sets.find(key); found != sets.end()) return found->second;
  Set s;
  s.problems = problem_sets::problemSet(rows, shape, data);
  for (const auto& p : s.problems) {
    s.starts.push_back(tableau::startingTableau(p));
    s.steps.emplace_back();
    runExact(s.starts.back(), &s.steps.back());
  }
  return sets.emplace(key, std::move(s)).first->second;
}

void perStep(benchmark::State& state, long steps) {
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int rowsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
Shape shapeOf(const benchmark::State& state) { return static_cast<Shape>(state.range(1)); }
Data dataOf(const benchmark::State& state) { return static_cast<Data>(state.range(2)); }
const Set& setOf(const benchmark::State& state) { return set(rowsOf(state), shapeOf(state), dataOf(state)); }

// The starting tableau is copied outside the timing, as GLPK's problem is
// loaded outside it: both time the solve from the start basis alone.
void BM_Exact(benchmark::State& state) {
  const Set& s = setOf(state);
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tableau::ExactTableau t = s.starts[next++ % s.starts.size()];
    state.ResumeTiming();
    steps += runExact(std::move(t));
  }
  perStep(state, steps);
}

void BM_ExactVerdict(benchmark::State& state) {
  const Set& s = setOf(state);
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    const std::size_t k = next++ % s.starts.size();
    state.PauseTiming();
    tableau::ExactTableau t = s.starts[k];
    state.ResumeTiming();
    benchmark::DoNotOptimize(tableau::solve(t, nullptr));
    steps += static_cast<long>(s.steps[k].size());
  }
  perStep(state, steps);
}

// The old steps on the nearest doubles of the same data.
void BM_Double(benchmark::State& state) {
  const Set& s = setOf(state);
  std::vector<double_simplex::Tableau> starts;
  for (const auto& p : s.problems) {
    const tableau::ExactTableau e = tableau::startingTableau(p);
    double_simplex::Tableau t;
    t.numR = static_cast<std::uint8_t>(e.numR);
    t.numS = static_cast<std::uint8_t>(e.numS);
    t.maximise = e.maximise;
    t.matrix.assign(e.numR + 1u, double_simplex::poleR(e.numS + 2u));
    for (int i = 0; i <= e.numR; ++i) {
      t.basis.push_back(static_cast<std::int8_t>(e.basis[i]));
      for (int j = 0; j <= e.numS + 1; ++j) t.matrix[i][j] = number_text::nearestDouble(e.m[i][j]);
    }
    starts.push_back(t);
  }
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    double_simplex::Tableau t = starts[next++ % starts.size()];
    steps += double_simplex::solve(t);
    benchmark::DoNotOptimize(t.matrix.data());
  }
  perStep(state, steps);
}

// The arithmetic alone: the exact solve's pivots replayed in rationals.
void BM_PivotsRational(benchmark::State& state) {
  const Set& s = setOf(state);
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    const std::size_t k = next++ % s.problems.size();
    tableau::ExactTableau t = tableau::startingTableau(s.problems[k]);
    for (const auto& step : s.steps[k]) tableau::pivot(t, step.row, step.col, step.swapWith);
    steps += static_cast<long>(s.steps[k].size());
    benchmark::DoNotOptimize(t.m.data());
  }
  perStep(state, steps);
}
// The same pivots fraction-free: each row made whole by its own factor (the
// slack columns staying unit columns), then Bareiss's step
//   M'_ij = (M_rk M_ij - M_ik M_rj) / d,  d := M_rk,
// whose division is exact, so every entry of the tableau is M_ij / d.
struct IntegerTableau {
  std::vector<std::vector<mpz_class>> m;
  mpz_class d = 1;
};

IntegerTableau integerTableau(const lp::Program& p) {
  const tableau::ExactTableau e = tableau::startingTableau(p);
  IntegerTableau t;
  t.m.assign(e.numR + 1u, std::vector<mpz_class>(e.numS + 2u));
  for (int i = 0; i <= e.numR; ++i) {
    mpz_class scale = 1;
    for (const auto& x : e.m[i]) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), x.get_den().get_mpz_t());
    for (int j = 0; j <= e.numS + 1; ++j) {
      const bool slack = i > 0 && e.basis[i] == j;
      t.m[i][j] = slack ? mpz_class(1) : mpz_class(e.m[i][j].get_num() * (scale / e.m[i][j].get_den()));
    }
  }
  return t;
}

void bareissPivot(IntegerTableau& t, int r, int k) {
  const mpz_class& p = t.m[r][k];
  mpz_class product;
  for (std::size_t i = 0; i < t.m.size(); ++i) {
    if (static_cast<int>(i) == r) continue;
    auto& row = t.m[i];
    const mpz_class f = row[k];
    for (std::size_t j = 1; j < row.size(); ++j) {
      mpz_mul(row[j].get_mpz_t(), row[j].get_mpz_t(), p.get_mpz_t());
      if (f != 0) {
        mpz_mul(product.get_mpz_t(), f.get_mpz_t(), t.m[r][j].get_mpz_t());
        mpz_sub(row[j].get_mpz_t(), row[j].get_mpz_t(), product.get_mpz_t());
      }
      mpz_divexact(row[j].get_mpz_t(), row[j].get_mpz_t(), t.d.get_mpz_t());
    }
  }
  t.d = p;
}

void BM_PivotsFractionFree(benchmark::State& state) {
  const Set& s = setOf(state);
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    const std::size_t k = next++ % s.problems.size();
    IntegerTableau t = integerTableau(s.problems[k]);
    for (const auto& step : s.steps[k]) bareissPivot(t, step.row, step.col);
    steps += static_cast<long>(s.steps[k].size());
    benchmark::DoNotOptimize(t.m.data());
  }
  perStep(state, steps);
}

#ifdef SIMPLEX_HAVE_GLPK
// GLPK's exact simplex from the same slack basis: row i is
// sum_j a_ij x_j <= b_i over the structural variables (the slack is GLPK's
// auxiliary variable). GLPK takes the data as doubles: only the sets whose
// data doubles hold exactly are given to it.
glp_prob* glpkProblem(const lp::Program& p) {
  glp_prob* g = glp_create_prob();
  const int structural = p.numS - p.numR;
  glp_set_obj_dir(g, p.maximise ? GLP_MAX : GLP_MIN);
  glp_add_rows(g, p.numR);
  glp_add_cols(g, structural);
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0};
  for (int i = 0; i < p.numR; ++i) {
    glp_set_row_bnds(g, i + 1, GLP_UP, 0, number_text::nearestDouble(p.b[i]));
    for (int j = 0; j < structural; ++j) {
      if (p.A[i][j] == 0) continue;
      ia.push_back(i + 1);
      ja.push_back(j + 1);
      ar.push_back(number_text::nearestDouble(p.A[i][j]));
    }
  }
  for (int j = 0; j < structural; ++j) {
    glp_set_col_bnds(g, j + 1, GLP_LO, 0, 0);
    glp_set_obj_coef(g, j + 1, number_text::nearestDouble(p.c[j]));
  }
  glp_load_matrix(g, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
  glp_std_basis(g);
  return g;
}

void BM_GlpExact(benchmark::State& state) {
  const Set& s = setOf(state);
  glp_smcp parm;
  glp_init_smcp(&parm);
  parm.msg_lev = GLP_MSG_OFF;
  std::vector<glp_prob*> problems;
  for (const auto& p : s.problems) problems.push_back(glpkProblem(p));
  std::size_t next = 0;
  long steps = 0;
  int disagree = 0;
  for (auto _ : state) {
    glp_prob* g = problems[next++ % problems.size()];
    state.PauseTiming();
    glp_std_basis(g);
    const int before = glp_get_it_cnt(g);
    state.ResumeTiming();
    glp_exact(g, &parm);
    state.PauseTiming();
    steps += glp_get_it_cnt(g) - before;
    state.ResumeTiming();
  }
  // The verdicts must agree with the exact solve on every problem.
  for (std::size_t k = 0; k < problems.size(); ++k) {
    tableau::ExactTableau t = tableau::startingTableau(s.problems[k]);
    const lp::Outcome o = tableau::solve(t, nullptr);
    const int status = glp_get_status(problems[k]);
    const int expected = o.verdict == lp::Verdict::Optimal ? GLP_OPT
                         : o.verdict == lp::Verdict::Unbounded ? GLP_UNBND : GLP_NOFEAS;
    disagree += status != expected;
  }
  for (glp_prob* g : problems) glp_delete_prob(g);
  perStep(state, steps);
  state.counters["disagree"] = disagree;
}
#endif

// The sets, each with its solvers side by side.
constexpr int kRows[] = {10, 20};
constexpr Shape kShapes[] = {Shape::Dense, Shape::Mixed, Shape::Sparse};
constexpr Data kData[] = {Data::Integer, Data::Decimal, Data::Digits15, Data::Binary15};

std::string argsName(int rows, Shape shape, Data data) {
  return "/" + problem_sets::setName(rows, shape, data);
}

void registerAll() {
  for (const int rows : kRows) {
    for (const Shape shape : kShapes) {
      for (const Data data : kData) {
        const std::vector<std::int64_t> args{rows, static_cast<int>(shape), static_cast<int>(data)};
        const std::string name = argsName(rows, shape, data);
        auto add = [&](const char* solver, void (*fn)(benchmark::State&)) {
          benchmark::RegisterBenchmark((solver + name).c_str(), fn)->Args(args)->Unit(benchmark::kMicrosecond);
        };
        add("BM_Exact", BM_Exact);
        add("BM_ExactVerdict", BM_ExactVerdict);
#ifdef SIMPLEX_HAVE_GLPK
        if (problem_sets::doublesHoldExactly(data)) add("BM_GlpExact", BM_GlpExact);
#endif
        add("BM_Double", BM_Double);
        add("BM_PivotsRational", BM_PivotsRational);
        add("BM_PivotsFractionFree", BM_PivotsFractionFree);
      }
    }
  }
}

// Keeps every run's time per solve (real time per iteration), to print the
// medians side by side once all have run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      const auto args = name.find('/', slash + 1);
      perSolve[name.substr(slash + 1, args - slash - 1)][name.substr(0, slash)].push_back(
          run.GetAdjustedRealTime());
      const auto perStep = run.counters.find("per_step");
      if (perStep != run.counters.end()) {
        perStepOf[name.substr(slash + 1, args - slash - 1)][name.substr(0, slash)].push_back(
            perStep->second.value * 1e6);
      }
    }
  }
  using Times = std::map<std::string, std::map<std::string, std::vector<double>>>;
  Times perSolve, perStepOf;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void printTable(const TableReporter& r) {
  std::printf("\nMedians of the repetitions, in microseconds: per solve (per step).\n"
              "full: every step's tableau in rationals to a callback, as the window has them;\n"
              "verdict: no callback. glp_exact is timed only on integer and binary15 data,\n"
              "which doubles hold exactly; on decimal and digits15 data GLPK would solve\n"
              "the nearest doubles, a different problem, and is not timed.\n");
  std::printf("%-26s %20s %20s %20s %9s %9s\n", "set", "full", "verdict", "glp_exact", "full/glp",
              "verd/glp");
  for (const auto& entry : r.perSolve) {
    // Named, not bound: clang 14 cannot capture a structured binding.
    const std::string& set = entry.first;
    const auto& solvers = entry.second;
    auto cell = [&](const char* solver) {
      const auto found = solvers.find(solver);
      if (found == solvers.end()) return std::string("not timed");
      char text[64];
      std::snprintf(text, sizeof text, "%.1f (%.1f)", median(found->second),
                    median(r.perStepOf.at(set).at(solver)));
      return std::string(text);
    };
    auto ratio = [&](const char* solver) {
      const auto a = solvers.find(solver);
      const auto b = solvers.find("BM_GlpExact");
      if (a == solvers.end() || b == solvers.end()) return std::string("-");
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", median(a->second) / median(b->second));
      return std::string(text);
    };
    std::printf("%-26s %20s %20s %20s %9s %9s\n", set.c_str(), cell("BM_Exact").c_str(),
                cell("BM_ExactVerdict").c_str(), cell("BM_GlpExact").c_str(), ratio("BM_Exact").c_str(),
                ratio("BM_ExactVerdict").c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Interleaved repetitions unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=3";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  auto given = [&](const char* flag) {
    for (int k = 1; k < argc; ++k) {
      if (std::string(argv[k]).rfind(flag, 0) == 0) return true;
    }
    return false;
  };
  if (!given("--benchmark_repetitions")) args.insert(args.begin() + 1, repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  registerAll();
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(reporter);
  benchmark::Shutdown();
}
