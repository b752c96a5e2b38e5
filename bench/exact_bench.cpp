// The exact solve beside GLPK's exact simplex (glp_exact) and beside the
// double-precision steps it replaced, on the same seeded problems in one run:
// dense (positive data, feasible and bounded) and mixed-sign (negative
// right-hand sides: dual simplex and phase one), with integer data and with
// decimal data of two to six decimals. Sizes: 10 constraints over 10
// variables and 10 slacks (the sheet's 10 x 20), and 20 constraints over 20
// variables and 20 slacks (a 21 x 42 tableau, beyond the sheet, as a bound).
//
// "per_step" is the time of one pivot with its decisions. BM_Exact reports
// every step's tableau in rationals to a callback, as the window has them;
// BM_ExactVerdict solves with no callback (the rationals written once, at the
// end), to show what that writing costs. The Pivots benchmarks replay the
// exact solve's own pivots to compare the arithmetic alone: normalised GMP
// rationals (tableau::pivot) against a bare fraction-free integer form
// (Edmonds / Bareiss: every entry an integer over one common determinant,
// exact divisions), the form the solve works on.
#include <benchmark/benchmark.h>

#include <gmpxx.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "double_simplex.h"
#include "lp/program.h"
#include "number_text/exact_text.h"
#include "tableau/exact_simplex.h"
#include "tableau/exact_tableau.h"

#ifdef SIMPLEX_HAVE_GLPK
#include <glpk.h>
#endif

namespace {

using lp::Rational;

enum class Data { Integer, Decimal };
enum class Shape { Dense, Mixed };

struct Set {
  std::vector<lp::Program> problems;
  std::vector<std::vector<lp::Step>> steps;  // the exact solve's pivots of each
};

// A value in [lo, hi]: whole, or with two to six decimals.
Rational value(std::mt19937& rng, int lo, int hi, Data data) {
  const int places = data == Data::Integer ? 0 : std::uniform_int_distribution<int>(2, 6)(rng);
  long scale = 1;
  for (int k = 0; k < places; ++k) scale *= 10;
  const long units = std::uniform_int_distribution<long>(lo * scale, hi * scale)(rng);
  Rational v(mpz_class(std::to_string(units)), mpz_class(std::to_string(scale)));
  v.canonicalize();
  return v;
}

// Rows sum_j a_ij x_j + s_i = b_i over `structural` variables and one slack
// per row, the slacks basic. Mixed rows come from ">=" rows negated, so their
// right-hand sides may be negative.
lp::Program problem(std::mt19937& rng, int rows, int structural, Shape shape, Data data) {
  const bool dense = shape == Shape::Dense;
  lp::Program p;
  p.maximise = dense || std::uniform_int_distribution<int>(0, 1)(rng) == 1;
  p.numR = rows;
  p.numS = structural + rows;
  p.A.assign(rows, std::vector<Rational>(p.numS));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < structural; ++j) p.A[i][j] = dense ? value(rng, 1, 9, data) : value(rng, -4, 9, data);
    Rational b = dense ? value(rng, 10, 50, data) : value(rng, -6, 20, data);
    const bool greater = !dense && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    if (greater) {
      for (int j = 0; j < structural; ++j) p.A[i][j] = -p.A[i][j];
      b = -b;
    }
    p.A[i][structural + i] = 1;
    p.b.push_back(b);
    p.basis.push_back(structural + i + 1);
  }
  for (int j = 0; j < p.numS; ++j) {
    p.c.push_back(j >= structural ? Rational(0) : dense ? value(rng, 1, 9, data) : value(rng, -5, 9, data));
  }
  return p;
}

int runExact(const lp::Program& p, std::vector<lp::Step>* steps = nullptr) {
  tableau::ExactTableau t = tableau::startingTableau(p);
  int count = 0;
  (void)tableau::solve(t, [&](const lp::Step& s, const tableau::ExactTableau&) {
    ++count;
    if (steps) steps->push_back(s);
  });
  return count;
}

const Set& set(int rows, Shape shape, Data data) {
  static std::vector<std::pair<std::string, Set>> sets;
  const std::string key = std::to_string(rows) + (shape == Shape::Dense ? "d" : "m") +
                          (data == Data::Integer ? "i" : "f");
  for (const auto& [k, s] : sets) {
    if (k == key) return s;
  }
  std::mt19937 rng(2026u + static_cast<unsigned>(rows) * 7u + (shape == Shape::Dense ? 0u : 1u) +
                   (data == Data::Integer ? 0u : 2u));
  Set s;
  for (int k = 0; k < 16; ++k) {
    s.problems.push_back(problem(rng, rows, rows, shape, data));
    s.steps.emplace_back();
    runExact(s.problems.back(), &s.steps.back());
  }
  sets.emplace_back(key, std::move(s));
  return sets.back().second;
}

void perStep(benchmark::State& state, long steps) {
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

Shape shapeOf(const benchmark::State& state) { return state.range(1) == 0 ? Shape::Dense : Shape::Mixed; }
Data dataOf(const benchmark::State& state) { return state.range(2) == 0 ? Data::Integer : Data::Decimal; }

void BM_Exact(benchmark::State& state) {
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) steps += runExact(s.problems[next++ % s.problems.size()]);
  perStep(state, steps);
}

void BM_ExactVerdict(benchmark::State& state) {
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
  std::size_t next = 0;
  long steps = 0;
  for (auto _ : state) {
    const std::size_t k = next++ % s.problems.size();
    tableau::ExactTableau t = tableau::startingTableau(s.problems[k]);
    benchmark::DoNotOptimize(tableau::solve(t, nullptr));
    steps += static_cast<long>(s.steps[k].size());
  }
  perStep(state, steps);
}

// The old steps on the nearest doubles of the same data.
void BM_Double(benchmark::State& state) {
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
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
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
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
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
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
// auxiliary variable). GLPK takes the data as doubles, so decimal data reach
// it as their nearest doubles, which it then treats exactly.
glp_prob* glpkProblem(const lp::Program& p) {
  glp_prob* g = glp_create_prob();
  const int structural = p.numS - p.numR;
  glp_set_obj_dir(g, p.maximise ? GLP_MAX : GLP_MIN);
  glp_add_rows(g, p.numR);
  glp_add_cols(g, structural);
  std::vector<int> ia{0}, ja{0};
  std::vector<double> ar{0};
  for (int i = 0; i < p.numR; ++i) {
    glp_set_row_bnds(g, i + 1, GLP_UP, 0, p.b[i].get_d());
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
  const Set& s = set(static_cast<int>(state.range(0)), shapeOf(state), dataOf(state));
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

void sizes(benchmark::internal::Benchmark* b) {
  for (int rows : {10, 20}) {
    for (int shape : {0, 1}) {
      for (int data : {0, 1}) b->Args({rows, shape, data});
    }
  }
  b->ArgNames({"rows", "mixed", "decimal"})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Exact)->Apply(sizes);
BENCHMARK(BM_ExactVerdict)->Apply(sizes);
#ifdef SIMPLEX_HAVE_GLPK
BENCHMARK(BM_GlpExact)->Apply(sizes);
#endif
BENCHMARK(BM_Double)->Apply(sizes);
BENCHMARK(BM_PivotsRational)->Apply(sizes);
BENCHMARK(BM_PivotsFractionFree)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
