#include "tableau/artificial_simplex.h"

#include <algorithm>
#include <array>

#include "number_text/big_m.h"

namespace tableau {
namespace {

using number_text::BigM;
using lp::Rational;

bool isArtificial(const lp::Program& p, int j) {
  return std::binary_search(p.artificials.begin(), p.artificials.end(), j);
}

bool isBasic(const ExactTableau& t, int j) {
  return std::find(t.basis.begin() + 1, t.basis.end(), j) != t.basis.end();
}

BigM entry(const ExactTableau& t, int j) {
  return t.big.empty() ? BigM(t.m[0][j]) : BigM(t.m[0][j], t.big[j]);
}

// Row 0 for costs `c` and constant `v` in the basis of `t`, whose rows are
// in canonical form: -c_j + sum_i c_B(i) t_ij, its value -v + sum_i c_B(i) b_i,
// the entries (not the value) negated for "max", as startingTableau forms it.
std::vector<Rational> pricedRow(const ExactTableau& t, const std::vector<Rational>& c, const Rational& v,
                                bool maximise) {
  const int last = t.rhs();
  std::vector<Rational> row(static_cast<std::size_t>(last) + 1);
  row[0] = 1;
  for (int j = 1; j <= t.numS; ++j) row[j] = -c[static_cast<std::size_t>(j) - 1];
  row[last] = -v;
  for (int i = 1; i <= t.numR; ++i) {
    const Rational& ck = c[static_cast<std::size_t>(t.basis[i]) - 1];
    if (ck == 0) continue;
    for (int j = 1; j <= last; ++j) row[j] += ck * t.m[i][j];
  }
  if (maximise) {
    for (int j = 1; j <= t.numS; ++j) row[j] = -row[j];
  }
  return row;
}

std::vector<Rational> artificialCosts(const lp::Program& p, const Rational& each) {
  std::vector<Rational> c(static_cast<std::size_t>(p.numS));
  for (const int a : p.artificials) c[static_cast<std::size_t>(a) - 1] = each;
  return c;
}

// The phase-1 row of `t`: minimise the sum of the artificials.
void setPhaseOne(ExactTableau& t, const lp::Program& p) {
  t.m[0] = pricedRow(t, artificialCosts(p, 1), 0, false);
  t.maximise = false;
  t.big.clear();
  t.phase = 1;
}

NextStep stop(lp::Verdict verdict, int column = 0) {
  NextStep next;
  next.outcome.verdict = verdict;
  next.outcome.column = column;
  return next;
}

NextStep go(const ExactTableau& t, lp::StepKind kind, int row, int col, int phase) {
  lp::Step s;
  s.kind = kind;
  s.row = row;
  s.col = col;
  s.entering = col;
  s.leaving = row >= 1 && row <= t.numR ? t.basis[row] : 0;
  s.phase = phase;
  NextStep next;
  next.step = s;
  return next;
}

// The square of x / length, as a polynomial in M (M^2, M, 1 parts), to
// compare steepest-edge scores exactly: (b^2, 2ab, a^2) / length.
struct Score {
  std::array<Rational, 3> part;
  Rational length;
};

Score scoreOf(const ExactTableau& t, int j) {
  const BigM e = entry(t, j);
  Score s{{e.b * e.b, 2 * e.a * e.b, e.a * e.a}, 1};
  for (int i = 1; i <= t.numR; ++i) s.length += t.m[i][j] * t.m[i][j];
  return s;
}

// The sign of x - y, cross-multiplied by the positive lengths.
int compareScores(const Score& x, const Score& y) {
  for (std::size_t k = 0; k < 3; ++k) {
    const int order = cmp(x.part[k] * y.length, y.part[k] * x.length);
    if (order != 0) return order;
  }
  return 0;
}

struct Ratio {
  int row = 0;  // 0: no positive entry
  Rational value;
};

// The smallest ratio b_i / t_i,col over the positive entries; ties by the
// smallest basic index.
Ratio ratioTest(const ExactTableau& t, int col) {
  Ratio best;
  for (int i = 1; i <= t.numR; ++i) {
    if (sgn(t.m[i][col]) <= 0) continue;
    Rational r = t.m[i][t.rhs()] / t.m[i][col];
    if (best.row == 0 || r < best.value || (r == best.value && t.basis[i] < t.basis[best.row])) {
      best.row = i;
      best.value = std::move(r);
    }
  }
  return best;
}

// A primal step of `t` at `phase`, the non-basic artificials barred.
NextStep primal(const ExactTableau& t, const lp::Program& p, Pricing pricing, int phase) {
  auto candidate = [&](int j) {
    if (isArtificial(p, j) && !isBasic(t, j)) return false;
    return entry(t, j).sign() > 0;
  };
  int entering = 0;
  Score best;
  for (int j = 1; j <= t.numS; ++j) {
    if (!candidate(j)) continue;
    if (pricing == Pricing::SteepestEdge) {
      Score s = scoreOf(t, j);
      if (entering == 0 || compareScores(s, best) > 0) {
        entering = j;
        best = std::move(s);
      }
    } else if (entering == 0 || entry(t, j) > entry(t, entering)) {
      entering = j;
    }
  }
  if (entering == 0) return stop(lp::Verdict::Optimal);
  Ratio leaving = ratioTest(t, entering);
  if (leaving.row != 0 && sgn(leaving.value) == 0) {
    // Degenerate: Bland's rule.
    for (int j = 1; j <= t.numS; ++j) {
      if (candidate(j)) {
        entering = j;
        break;
      }
    }
    leaving = ratioTest(t, entering);
  }
  if (leaving.row == 0) return stop(lp::Verdict::Unbounded, entering);
  return go(t, lp::StepKind::Primal, leaving.row, entering, phase);
}

// The proof is in the final tableau: the artificials still positive.
NextStep infeasible() { return stop(lp::Verdict::Infeasible); }

// The end of phase 1: the artificials still basic (at zero) out, then phase 2.
NextStep endOfPhaseOne(const ExactTableau& t, const lp::Program& p) {
  if (sgn(t.m[0][t.rhs()]) > 0) return infeasible();
  for (int i = 1; i <= t.numR; ++i) {
    if (!isArtificial(p, t.basis[i])) continue;
    for (int j = 1; j <= t.numS; ++j) {
      if (!isArtificial(p, j) && sgn(t.m[i][j]) != 0) return go(t, lp::StepKind::ArtificialOut, i, j, 1);
    }
    return go(t, lp::StepKind::Redundant, i, 0, 1);
  }
  return go(t, lp::StepKind::PhaseTwo, 0, 0, 2);
}

// Whether the problem of `t` (a Big-M tableau) has a feasible point: a
// phase 1 from its basis, on a copy.
bool feasible(const ExactTableau& t, const lp::Program& p) {
  ExactTableau copy = t;
  setPhaseOne(copy, p);
  for (;;) {
    const NextStep next = primal(copy, p, Pricing::LargestCoefficient, 1);
    if (!next.step) return sgn(copy.m[0][copy.rhs()]) == 0;
    pivot(copy, next.step->row, next.step->col);
  }
}

}  // namespace

std::vector<int> positiveArtificials(const ExactTableau& t, const lp::Program& p) {
  std::vector<int> out;
  for (int i = 1; i <= t.numR; ++i) {
    if (isArtificial(p, t.basis[i]) && sgn(t.m[i][t.rhs()]) > 0) out.push_back(t.basis[i]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

ExactTableau artificialStart(const lp::Program& p, ArtificialMethod method) {
  ExactTableau t = startingTableau(p);
  if (p.artificials.empty()) return t;
  if (method == ArtificialMethod::TwoPhase) {
    setPhaseOne(t, p);
  } else {
    t.big = pricedRow(t, artificialCosts(p, p.maximise ? -1 : 1), 0, p.maximise);
    t.big[0] = 0;
  }
  return t;
}

NextStep nextArtificialStep(const ExactTableau& t, const lp::Program& p, Pricing pricing) {
  const NextStep next = primal(t, p, pricing, t.phase);
  if (next.step) return next;
  if (t.phase == 1) return endOfPhaseOne(t, p);
  if (t.big.empty()) return next;
  // Big M.
  if (positiveArtificials(t, p).empty()) return next;
  if (next.outcome.verdict == lp::Verdict::Optimal || !feasible(t, p)) return infeasible();
  return next;  // unbounded, and a feasible point exists
}

void applyArtificialStep(ExactTableau& t, const lp::Program& p, const lp::Step& s) {
  switch (s.kind) {
    case lp::StepKind::Redundant:
      t.m.erase(t.m.begin() + s.row);
      t.basis.erase(t.basis.begin() + s.row);
      --t.numR;
      return;
    case lp::StepKind::PhaseTwo:
      t.m[0] = pricedRow(t, p.c, p.v, p.maximise);
      t.maximise = p.maximise;
      t.phase = 2;
      return;
    default:
      pivot(t, s.row, s.col, s.swapWith);
  }
}

lp::Outcome solveArtificial(ExactTableau& t, const lp::Program& p, const StepCallback& onStep, Pricing pricing,
                            const StopFlag* stop) {
  for (;;) {
    checkStop(stop);
    const NextStep next = nextArtificialStep(t, p, pricing);
    if (!next.step) return next.outcome;
    applyArtificialStep(t, p, *next.step);
    if (onStep) onStep(*next.step, t);
  }
}

std::pair<lp::Rational, lp::Rational> objectiveEntry(const ExactTableau& t, int j) {
  return {t.m[0][j], t.big.empty() ? lp::Rational(0) : t.big[j]};
}

}  // namespace tableau
