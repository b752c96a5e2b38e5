#include "tableau/exact_simplex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/error.h"
#include "tableau/lowest_terms.h"

namespace tableau {
namespace {

// An integer as a machine word: true, with its value, when |z| < 2^63.
bool toWord(mpz_srcptr z, std::int64_t& value) {
  const std::size_t n = mpz_size(z);
  if (n == 0) {
    value = 0;
    return true;
  }
  if (n > 1) return false;
  const mp_limb_t limb = mpz_getlimbn(z, 0);
  if (limb > static_cast<mp_limb_t>(std::numeric_limits<std::int64_t>::max())) return false;
  value = mpz_sgn(z) < 0 ? -static_cast<std::int64_t>(limb) : static_cast<std::int64_t>(limb);
  return true;
}

// z = value, for any 128-bit value.
void setWide(mpz_ptr z, __int128 value) {
  if (value >= std::numeric_limits<std::int64_t>::min() && value <= std::numeric_limits<std::int64_t>::max()) {
    mpz_set_si(z, static_cast<long>(value));
    return;
  }
  const bool negative = value < 0;
  const unsigned __int128 magnitude =
      negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  mpz_set_ui(z, static_cast<unsigned long>(magnitude >> 64));
  mpz_mul_2exp(z, z, 64);
  mpz_add_ui(z, z, static_cast<unsigned long>(magnitude));
  if (negative) mpz_neg(z, z);
}

// --- the fraction-free form ----------------------------------------------
//
// The rules work on integers, not on normalised rationals: every entry of the
// tableau is held as an integer over its row's denominator,
//   t.m[i][j] = M_ij / (D * sigma_i),
// where D > 0 is shared by all rows and sigma_i is the factor that made row i
// of the starting tableau whole (the least common multiple of its entries'
// denominators), set to 1 once the row has been a pivot row. A pivot on
// (r, k) is Edmonds' fraction-free Gauss-Jordan step (Bareiss 1968, "Sylvester's
// identity and multistep integer-preserving Gaussian elimination"):
//   M'_ij = (M_rk M_ij - M_ik M_rj) / D   for every row i != r,
//   M'_rj = M_rj,   D' = M_rk,
// with signs turned so that D' > 0. Every M_ij is, up to sign, a minor of the
// whole-made starting tableau and D the determinant of the pivoted block, so
// the division is exact and the integers grow only as the minors do, with no
// greatest common divisor at any step.
//
// Each rule compares what it would compare on the rationals, with the
// denominators multiplied out: a sign is the sign of M_ij; two entries of one
// row compare as their integers; entries of two rows, ratios and
// steepest-edge scores by cross-multiplication. The answers, ties included,
// are the rationals' answers, so the steps are the same.
//
// Row 0 is held as the objective equation x0 + sum d_j x_j = r, not as
// shown: for "max" the shown entries 1 ... numS are -d_j. Column 0 (x0) never
// changes and is not held.
class FractionFree {
 public:
  explicit FractionFree(const ExactTableau& t)
      : numR(t.numR), numS(t.numS), maximise(t.maximise), basis(t.basis),
        width_(t.numS + 2), m_(static_cast<std::size_t>((t.numR + 1) * width_)),
        sigma_(t.numR + 1u), column_(t.numR + 1u) {
    const int last = rhs();
    mpz_class quotient;
    // The entries as the rows hold them, in lowest terms or not: any factor
    // that makes a row whole will do.
    for (int i = 0; i <= numR; ++i) {
      const Row& row = t.m[i];
      mpz_class& s = sigma_[i];
      s = 1;
      for (int j = 1; j <= last; ++j) {
        mpz_srcptr den = row.parts(j).second;
        if (mpz_cmp_ui(den, 1) != 0 && mpz_cmp(den, s.get_mpz_t()) != 0) mpz_lcm(s.get_mpz_t(), s.get_mpz_t(), den);
      }
      const bool whole = mpz_cmp_ui(s.get_mpz_t(), 1) == 0;
      for (int j = 1; j <= last; ++j) {
        const auto [num, den] = row.parts(j);
        if (mpz_sgn(num) == 0) continue;
        if (whole) {
          mpz_set(at(i, j), num);
        } else if (mpz_cmp(den, s.get_mpz_t()) == 0) {
          mpz_set(at(i, j), num);
        } else {
          mpz_divexact(quotient.get_mpz_t(), s.get_mpz_t(), den);
          mpz_mul(at(i, j), num, quotient.get_mpz_t());
        }
        if (i == 0 && j != last && maximise) mpz_neg(at(i, j), at(i, j));
      }
    }
  }

  const int numR;
  const int numS;
  const bool maximise;
  std::vector<int> basis;

  [[nodiscard]] int rhs() const { return numS + 1; }
  [[nodiscard]] mpz_ptr at(int i, int j) { return m_[static_cast<std::size_t>(i * width_ + j)].get_mpz_t(); }
  [[nodiscard]] mpz_srcptr at(int i, int j) const {
    return m_[static_cast<std::size_t>(i * width_ + j)].get_mpz_t();
  }
  // The sign of the entry as the rationals (and the grids) have it.
  [[nodiscard]] int sign(int i, int j) const {
    const int s = mpz_sgn(at(i, j));
    return i == 0 && j != rhs() && maximise ? -s : s;
  }
  // The sign of t_ai - t_bi, for entries of column `col` in rows a and b.
  [[nodiscard]] int compareRows(int a, int b, int col) const {
    if (sigmaOne(a) && sigmaOne(b)) return mpz_cmp(at(a, col), at(b, col));
    mpz_mul(left_.get_mpz_t(), at(a, col), sigma_[b].get_mpz_t());
    mpz_mul(right_.get_mpz_t(), at(b, col), sigma_[a].get_mpz_t());
    return mpz_cmp(left_.get_mpz_t(), right_.get_mpz_t());
  }
  // The sign of |t_ai| - |t_bi|.
  [[nodiscard]] int compareAbsRows(int a, int b, int col) const {
    if (sigmaOne(a) && sigmaOne(b)) return mpz_cmpabs(at(a, col), at(b, col));
    mpz_mul(left_.get_mpz_t(), at(a, col), sigma_[b].get_mpz_t());
    mpz_mul(right_.get_mpz_t(), at(b, col), sigma_[a].get_mpz_t());
    return mpz_cmpabs(left_.get_mpz_t(), right_.get_mpz_t());
  }
  // Is t_ij == 1?
  [[nodiscard]] bool isOne(int i, int j) const {
    if (sigmaOne(i)) return mpz_cmp(at(i, j), d_.get_mpz_t()) == 0;
    mpz_mul(left_.get_mpz_t(), d_.get_mpz_t(), sigma_[i].get_mpz_t());
    return mpz_cmp(at(i, j), left_.get_mpz_t()) == 0;
  }
  [[nodiscard]] bool sigmaOne(int i) const { return mpz_cmp_ui(sigma_[i].get_mpz_t(), 1) == 0; }
  [[nodiscard]] const mpz_class& sigma(int i) const { return sigma_[i]; }
  [[nodiscard]] const mpz_class& d() const { return d_; }

  void pivot(int r, int k, int swapWith, const StopFlag* stop = nullptr) {
    const int last = rhs();
    mpz_class p(m_[static_cast<std::size_t>(r * width_ + k)]);
    const bool negative = sgn(p) < 0;
    if (negative) mpz_neg(p.get_mpz_t(), p.get_mpz_t());
    const bool divide = mpz_cmp_ui(d_.get_mpz_t(), 1) != 0;
    // The pivot row's non-zero columns: only they change the other rows'
    // values; the rest of a row is only rescaled to the new denominator.
    nonZero_.clear();
    for (int j = 1; j <= last; ++j) {
      if (j != k && mpz_sgn(at(r, j)) != 0) nonZero_.push_back(j);
    }
    mpz_class f;
    changed_.assign(numR + 1u, false);
    // Small integers (every operand within a machine word) take the step in
    // 128-bit arithmetic, which cannot overflow there; any larger operand
    // takes GMP's.
    std::int64_t pw = 0, dw = 0, fw = 0, xw = 0, yw = 0;
    const bool wordPivot = toWord(p.get_mpz_t(), pw) && toWord(d_.get_mpz_t(), dw);
    for (int i = 0; i <= numR; ++i) {
      if (i == r) continue;
      checkStop(stop);  // this object is then given up: the caller's tableau is whole
      mpz_swap(f.get_mpz_t(), at(i, k));
      mpz_set_ui(at(i, k), 0);  // the pivot column becomes the unit column of row r
      if (negative) mpz_neg(f.get_mpz_t(), f.get_mpz_t());
      changed_[i] = mpz_sgn(f.get_mpz_t()) != 0;
      const bool wordRow = wordPivot && toWord(f.get_mpz_t(), fw);
      for (int j = 1; j <= last; ++j) {
        if (j == k) continue;
        mpz_ptr x = at(i, j);
        mpz_srcptr y = at(r, j);
        if (wordRow && toWord(x, xw) && toWord(y, yw)) {
          if (xw == 0 && (fw == 0 || yw == 0)) continue;
          const __int128 product = static_cast<__int128>(xw) * pw - static_cast<__int128>(fw) * yw;
          if (!divide) {
            setWide(x, product);
          } else if (product >= std::numeric_limits<std::int64_t>::min() &&
                     product <= std::numeric_limits<std::int64_t>::max()) {
            mpz_set_si(x, static_cast<long>(static_cast<std::int64_t>(product) / dw));  // a word's division
          } else {
            setWide(x, product / dw);
          }
          continue;
        }
        if (!changed_[i] || mpz_sgn(y) == 0) {
          if (mpz_sgn(x) == 0) continue;
          mpz_mul(x, x, p.get_mpz_t());
        } else {
          mpz_mul(x, x, p.get_mpz_t());
          mpz_submul(x, f.get_mpz_t(), y);
        }
        if (divide) mpz_divexact(x, x, d_.get_mpz_t());
      }
      mpz_swap(column_[i].get_mpz_t(), f.get_mpz_t());  // kept for writeStep
    }
    if (negative) {
      for (int j = 1; j <= last; ++j) mpz_neg(at(r, j), at(r, j));
    }
    // What the step changed, as writeStep writes it: the whole pivot row,
    // and in each row with an entry in the pivot column that column and the
    // pivot row's non-zero columns.
    if (dirty_.empty()) dirty_.assign(m_.size(), false);
    for (int j = 1; j <= last; ++j) dirty_[static_cast<std::size_t>(r * width_ + j)] = true;
    for (int i = 0; i <= numR; ++i) {
      if (!changed_[i]) continue;
      dirty_[static_cast<std::size_t>(i * width_ + k)] = true;
      for (const int j : nonZero_) dirty_[static_cast<std::size_t>(i * width_ + j)] = true;
    }
    d_ = p;
    sigma_[r] = 1;
    pivotRow_ = r;
    pivotCol_ = k;
    if (swapWith != 0) basis[swapWith] = basis[r];
    basis[r] = k;
  }

  // Writes the entries that the last pivot changed into `t`, which held the
  // tableau before it: the pivot row, and in the other rows that had an entry
  // in the pivot column, the pivot column and the pivot row's non-zero
  // columns. The rationals of every other entry are unchanged. Each such row
  // is handed over as its integers over D sigma_i (a FreeRow), to be put in
  // lowest terms only where it is read.
  //
  // With each, a bound of its entries' common factors with D sigma_i: with
  // P = M_rk the new D, every new entry x of a row i != r has
  //   x D = P M_ij - M_ik M_rj,
  // so a common factor of x and P divides M_ik M_rj, and with it
  //   H = gcd(P, prod_i M_ik * prod_j M_rj mod P)
  // over the pivot column's and the pivot row's other non-zero entries (the
  // pivot row's own entries M_rj are over P, and their common factors with P
  // divide H too). Over P sigma_i, an entry's common factor divides
  // H sigma_i. One gcd a step finds H, and a bound that is a word makes each
  // entry's reduction a word's remainder and gcd.
  void writeStep(ExactTableau& t) {
    const int r = pivotRow_;
    const int k = pivotCol_;
    mpz_srcptr p = d_.get_mpz_t();
    mpz_ptr h = pivotShared_.get_mpz_t();
    mpz_set_ui(h, 1);
    auto fold = [&](mpz_srcptr x) {
      if (mpz_sgn(x) == 0 || mpz_sgn(h) == 0) return;
      mpz_mul(h, h, x);
      mpz_tdiv_r(h, h, p);
    };
    for (int i = 0; i <= numR; ++i) {
      if (i != r) fold(column_[i].get_mpz_t());
    }
    for (const int j : nonZero_) fold(at(r, j));
    mpz_gcd(h, h, p);
    for (int i = 0; i <= numR; ++i) {
      if (i == r) {
        columns_.clear();
        for (int j = 1; j <= rhs(); ++j) columns_.push_back(j);
      } else if (changed_[i]) {
        columns_.assign(nonZero_.begin(), nonZero_.end());
        columns_.push_back(k);
      } else {
        continue;
      }
      mpz_mul(den_.get_mpz_t(), d_.get_mpz_t(), sigma_[i].get_mpz_t());
      if (wordRow(i, columns_)) {
        // Words are put in lowest terms at once: a word's gcd costs less
        // than the FreeRow that would hold them.
        mpz_mul(bound_.get_mpz_t(), h, sigma_[i].get_mpz_t());
        for (const int j : columns_) {
          mpq_ptr q = t.m[i].own(static_cast<std::size_t>(j)).get_mpq_t();
          setLowest(q, at(i, j), den_.get_mpz_t(), bound_.get_mpz_t());
          if (shownNegated(i, j)) mpz_neg(mpq_numref(q), mpq_numref(q));
        }
      } else {
        t.m[i].hold(freeRow(i, columns_), columns_);
      }
    }
    t.basis = basis;
  }

  // Are row i's denominator (den_) and its entries in `columns` each a word?
  [[nodiscard]] bool wordRow(int i, const std::vector<int>& columns) const {
    if (mpz_size(den_.get_mpz_t()) > 1) return false;
    for (const int j : columns) {
      if (mpz_size(at(i, j)) > 1) return false;
    }
    return true;
  }

  // Writes into `t`, which held the tableau this form was made from, every
  // entry that a pivot since has changed; the rationals of the others are
  // still those of `t`.
  void writeChanged(ExactTableau& t) {
    if (!dirty_.empty()) {
      for (int i = 0; i <= numR; ++i) {
        columns_.clear();
        for (int j = 1; j <= rhs(); ++j) {
          if (dirty_[static_cast<std::size_t>(i * width_ + j)]) columns_.push_back(j);
        }
        if (!columns_.empty()) writeRow(t, i, columns_);
      }
    }
    t.basis = basis;
  }

 private:
  // The given columns of row i as integers over D sigma_i, each entry as
  // shown (row 0's signs turned for "max"), with writeStep's bound.
  std::shared_ptr<const FreeRow> freeRow(int i, const std::vector<int>& columns) const {
    auto free = std::make_shared<FreeRow>();
    free->num.resize(static_cast<std::size_t>(width_));
    for (const int j : columns) {
      mpz_ptr x = free->num[static_cast<std::size_t>(j)].get_mpz_t();
      mpz_set(x, at(i, j));
      if (shownNegated(i, j)) mpz_neg(x, x);
    }
    mpz_mul(free->den.get_mpz_t(), d_.get_mpz_t(), sigma_[i].get_mpz_t());
    mpz_mul(free->bound.get_mpz_t(), pivotShared_.get_mpz_t(), sigma_[i].get_mpz_t());
    return free;
  }

  [[nodiscard]] bool shownNegated(int i, int j) const { return i == 0 && j != rhs() && maximise; }

  // t.m[i][j] = M_ij / (D sigma_i) in lowest terms, for the given columns.
  void writeRow(ExactTableau& t, int i, const std::vector<int>& columns) {
    mpz_mul(den_.get_mpz_t(), d_.get_mpz_t(), sigma_[i].get_mpz_t());
    lowest_.write([&](int j) { return at(i, j); }, den_.get_mpz_t(), columns,
                  [&](int j) { return shownNegated(i, j); }, t.m[i].values());
  }

  int width_;
  std::vector<mpz_class> m_;  // (numR + 1) rows of numS + 2, column 0 unused
  mpz_class d_ = 1;
  std::vector<mpz_class> sigma_;
  mpz_class den_;  // D sigma_i, while writing a row
  mpz_class pivotShared_;          // writeStep's H
  mpz_class bound_;                // H sigma_i, while writing a row of words
  std::vector<mpz_class> column_;  // the pivot column before the last pivot
  LowestTerms lowest_;
  std::vector<int> nonZero_;
  std::vector<int> columns_;
  std::vector<bool> changed_;
  std::vector<bool> dirty_;  // the entries changed since the start, (numR + 1) x width_
  int pivotRow_ = 0;
  int pivotCol_ = 0;
  mutable mpz_class left_, right_;
};

// The sign of a/b - c/e (b, e not zero).
int compareFractions(mpz_srcptr a, mpz_srcptr b, mpz_srcptr c, mpz_srcptr e) {
  static thread_local mpz_class left, right;
  mpz_mul(left.get_mpz_t(), a, e);
  mpz_mul(right.get_mpz_t(), c, b);
  const int order = mpz_cmp(left.get_mpz_t(), right.get_mpz_t());
  return (mpz_sgn(b) < 0) != (mpz_sgn(e) < 0) ? -order : order;
}

// The sign of a^2 / b - c^2 / e (b, e > 0).
int compareSquaresOver(mpz_srcptr a, const mpz_class& b, mpz_srcptr c, const mpz_class& e) {
  static thread_local mpz_class left, right;
  mpz_mul(left.get_mpz_t(), a, a);
  mpz_mul(left.get_mpz_t(), left.get_mpz_t(), e.get_mpz_t());
  mpz_mul(right.get_mpz_t(), c, c);
  mpz_mul(right.get_mpz_t(), right.get_mpz_t(), b.get_mpz_t());
  return mpz_cmp(left.get_mpz_t(), right.get_mpz_t());
}

// The squared length 1 + sum_i t_ic^2 of column c's edge, times the square of
// L D, L the least common multiple of the constraint rows' sigma: the same
// positive factor for every column, so these compare as the lengths do.
class EdgeLengths {
 public:
  explicit EdgeLengths(const FractionFree& f) : f_(f), weight_(f.numR + 1u) {
    mpz_class l = 1;
    for (int i = 1; i <= f.numR; ++i) mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), f.sigma(i).get_mpz_t());
    for (int i = 1; i <= f.numR; ++i) mpz_divexact(weight_[i].get_mpz_t(), l.get_mpz_t(), f.sigma(i).get_mpz_t());
    mpz_mul(one_.get_mpz_t(), l.get_mpz_t(), f.d().get_mpz_t());
    mpz_mul(one_.get_mpz_t(), one_.get_mpz_t(), one_.get_mpz_t());
  }
  [[nodiscard]] mpz_class of(int col) const {
    mpz_class sum = one_;
    mpz_class scaled;
    for (int i = 1; i <= f_.numR; ++i) {
      mpz_srcptr x = f_.at(i, col);
      if (mpz_sgn(x) == 0) continue;
      if (mpz_cmp_ui(weight_[i].get_mpz_t(), 1) == 0) {
        mpz_addmul(sum.get_mpz_t(), x, x);
      } else {
        mpz_mul(scaled.get_mpz_t(), x, weight_[i].get_mpz_t());
        mpz_addmul(sum.get_mpz_t(), scaled.get_mpz_t(), scaled.get_mpz_t());
      }
    }
    return sum;
  }

 private:
  const FractionFree& f_;
  std::vector<mpz_class> weight_;
  mpz_class one_;
};

// A candidate pivot of a ratio test: a row (or, in the dual test, a column),
// with its ratio as numerator over denominator of the held integers.
struct Candidate {
  int index = 0;  // 0: none
  mpz_srcptr num = nullptr;
  mpz_srcptr den = nullptr;
  [[nodiscard]] bool zero() const { return mpz_sgn(num) == 0; }
};

bool isUnitColumn(const FractionFree& t, int row, int col) {
  for (int i = 0; i <= t.numR; ++i) {
    if (i != row && mpz_sgn(t.at(i, col)) != 0) return false;
  }
  return t.isOne(row, col);
}

// The first row whose basic column is not yet the unit column of that row.
int firstUnfinishedRow(const FractionFree& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (!isUnitColumn(t, i, t.basis[i])) return i;
  }
  return 0;
}

bool primalFeasible(const FractionFree& t) {
  for (int i = 1; i <= t.numR; ++i) {
    if (t.sign(i, t.rhs()) < 0) return false;
  }
  return true;
}

bool dualFeasible(const FractionFree& t) {
  for (int j = 1; j <= t.numS; ++j) {
    if (t.sign(0, j) > 0) return false;
  }
  return true;
}

lp::Step makeStep(const FractionFree& t, lp::StepKind kind, int row, int col, int swapWith = 0) {
  lp::Step s;
  s.kind = kind;
  s.row = row;
  s.col = col;
  s.entering = col;
  s.leaving = t.basis[row];
  s.swapWith = swapWith;
  return s;
}

NextStep stop(lp::Verdict verdict, int column = 0, std::vector<int> rows = {}) {
  NextStep next;
  next.outcome.verdict = verdict;
  next.outcome.column = column;
  next.outcome.rows = std::move(rows);
  return next;
}

NextStep go(const lp::Step& step) {
  NextStep next;
  next.step = step;
  return next;
}

// Is `a` a better ratio row than `best` in column `col`? Smaller ratio first;
// on a tie the larger pivot (a step that moves the basis further from
// degeneracy), or with Bland's rule the smaller basic index.
bool betterRatio(const FractionFree& t, int col, const Candidate& a, const Candidate& best, bool bland) {
  if (best.index == 0) return true;
  const int order = compareFractions(a.num, a.den, best.num, best.den);
  if (order != 0) return order < 0;
  if (!bland) {
    const int larger = t.compareAbsRows(a.index, best.index, col);
    if (larger != 0) return larger > 0;
  }
  return t.basis[a.index] < t.basis[best.index];
}

// The primal ratio test: the row that first reaches zero as x_col rises. The
// ratio of a row's entries is that of its integers.
Candidate primalRatio(const FractionFree& t, int col, bool bland) {
  Candidate best;
  for (int i = 1; i <= t.numR; ++i) {
    if (t.sign(i, col) <= 0) continue;
    const Candidate candidate{i, t.at(i, t.rhs()), t.at(i, col)};
    if (betterRatio(t, col, candidate, best, bland)) best = candidate;
  }
  return best;
}

// --- 1. canonical form ---------------------------------------------------

// The pivot that makes the basic column of `row` a unit column: on that row
// where its entry is not zero, else on the unfinished row with the largest
// entry (the two rows swapping basic variables). Nothing when the column
// depends on the finished ones.
std::optional<lp::Step> canonicalStep(const FractionFree& t, int row) {
  const int col = t.basis[row];
  if (t.sign(row, col) != 0) return makeStep(t, lp::StepKind::Canonical, row, col);
  int best = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (t.sign(i, col) == 0 || isUnitColumn(t, i, t.basis[i])) continue;
    if (best == 0 || t.compareAbsRows(i, best, col) > 0) best = i;
  }
  if (best == 0) return std::nullopt;
  return makeStep(t, lp::StepKind::Canonical, best, col, row);
}

// --- 2. dual simplex -----------------------------------------------------

// The entering column for leaving row `row`: of the negative entries, the one
// whose objective entry reaches zero first; ties by the larger entry, or with
// Bland's rule by the smaller index. The ratios t_0j / t_row,j of one row are
// the held ratios times one positive factor (and the "max" sign).
Candidate dualEntering(const FractionFree& t, int row, bool bland) {
  Candidate best;
  const int shown = t.maximise ? -1 : 1;
  for (int j = 1; j <= t.numS; ++j) {
    if (t.sign(row, j) >= 0) continue;
    const Candidate candidate{j, t.at(0, j), t.at(row, j)};  // >= 0: the row is dual feasible
    bool better = best.index == 0;
    int order = 0;
    if (!better) {
      order = shown * compareFractions(candidate.num, candidate.den, best.num, best.den);
      better = order < 0;
    }
    if (!better && !bland && order == 0) better = mpz_cmpabs(candidate.den, best.den) > 0;
    if (better) best = candidate;
  }
  return best;
}

NextStep dualStep(const FractionFree& t) {
  const int last = t.rhs();
  int leaving = 0;
  for (int i = 1; i <= t.numR; ++i) {
    if (t.sign(i, last) < 0 && (leaving == 0 || t.compareRows(i, leaving, last) < 0)) leaving = i;
  }
  Candidate entering = dualEntering(t, leaving, false);
  const bool bland = entering.index != 0 && entering.zero();
  if (bland) {
    // Dual degenerate: Bland's rule in its dual form.
    for (int i = 1; i <= t.numR; ++i) {
      if (t.sign(i, last) < 0 && t.basis[i] < t.basis[leaving]) leaving = i;
    }
    entering = dualEntering(t, leaving, true);
  }
  // A negative row with no negative entry: no feasible point.
  if (entering.index == 0) return stop(lp::Verdict::Infeasible, 0, {leaving});
  lp::Step step = makeStep(t, lp::StepKind::Dual, leaving, entering.index);
  step.bland = bland;
  return go(step);
}

// --- 3. phase one --------------------------------------------------------

NextStep phaseOneStep(const FractionFree& t, Pricing pricing) {
  const int last = t.rhs();
  std::vector<bool> infeasible(t.numR + 1u, false);
  std::vector<int> infeasibleRows;
  for (int i = 1; i <= t.numR; ++i) {
    infeasible[i] = t.sign(i, last) < 0;
    if (infeasible[i]) infeasibleRows.push_back(i);
  }
  // g_j: how the sum of the infeasible basic variables falls as x_j rises,
  // times D L (L the least common multiple of those rows' sigma).
  mpz_class l = 1;
  for (const int i : infeasibleRows) mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), t.sigma(i).get_mpz_t());
  std::vector<mpz_class> weight(t.numR + 1u);
  for (const int i : infeasibleRows) mpz_divexact(weight[i].get_mpz_t(), l.get_mpz_t(), t.sigma(i).get_mpz_t());
  std::vector<mpz_class> g(t.numS + 1u);
  for (int j = 1; j <= t.numS; ++j) {
    for (const int i : infeasibleRows) mpz_addmul(g[j].get_mpz_t(), t.at(i, j), weight[i].get_mpz_t());
  }
  auto ratioFor = [&](int col, bool bland) {
    Candidate best;
    for (int i = 1; i <= t.numR; ++i) {
      const int a = t.sign(i, col);
      if (infeasible[i] ? a >= 0 : a <= 0) continue;
      const Candidate candidate{i, t.at(i, last), t.at(i, col)};
      bool better = betterRatio(t, col, candidate, best, bland);
      // Of equal ratios, the one that makes an infeasible row feasible.
      if (!bland && best.index != 0 && infeasible[i] != infeasible[best.index] &&
          compareFractions(candidate.num, candidate.den, best.num, best.den) == 0) {
        better = infeasible[i];
      }
      if (better) best = candidate;
    }
    return best;
  };
  const std::optional<EdgeLengths> lengths =
      pricing == Pricing::LargestCoefficient ? std::nullopt : std::make_optional<EdgeLengths>(t);
  int entering = 0;
  mpz_class bestLength;
  for (int j = 1; j <= t.numS; ++j) {
    if (sgn(g[j]) >= 0) continue;
    bool better = entering == 0;
    if (pricing == Pricing::LargestCoefficient) {
      better = better || cmp(g[j], g[entering]) < 0;  // the larger -g_j
      if (better) entering = j;
    } else {  // the larger g_j^2 over the squared edge length
      mpz_class length = lengths->of(j);
      better = better || compareSquaresOver(g[j].get_mpz_t(), length, g[entering].get_mpz_t(), bestLength) > 0;
      if (better) {
        entering = j;
        bestLength = std::move(length);
      }
    }
  }
  // The sum of the infeasible rows has no negative entry: no feasible point.
  if (entering == 0) return stop(lp::Verdict::Infeasible, 0, infeasibleRows);
  Candidate leaving = ratioFor(entering, false);
  const bool bland = leaving.index == 0 || leaving.zero();
  if (bland) {
    for (int j = 1; j <= t.numS; ++j) {
      if (sgn(g[j]) < 0) {
        entering = j;
        break;
      }
    }
    leaving = ratioFor(entering, true);
  }
  lp::Step step = makeStep(t, lp::StepKind::PhaseOne, leaving.index, entering);
  step.bland = bland;
  return go(step);
}

// --- 4. primal simplex ---------------------------------------------------

NextStep primalStep(const FractionFree& t, Pricing pricing) {
  const std::optional<EdgeLengths> lengths =
      pricing == Pricing::SteepestEdge ? std::make_optional<EdgeLengths>(t) : std::nullopt;
  int entering = 0;
  mpz_class bestLength;  // steepest edge
  Candidate bestRatio;   // largest improvement
  for (int j = 1; j <= t.numS; ++j) {
    if (t.sign(0, j) <= 0) continue;
    mpz_srcptr d = t.at(0, j);  // |d_j| is the shown entry times one positive factor
    bool better = entering == 0;
    if (pricing == Pricing::SteepestEdge) {
      mpz_class length = lengths->of(j);
      better = better || compareSquaresOver(d, length, t.at(0, entering), bestLength) > 0;
      if (better) bestLength = std::move(length);
    } else if (pricing == Pricing::LargestImprovement) {
      const Candidate r = primalRatio(t, j, false);
      if (r.index == 0) {  // unbounded: nothing improves more
        entering = j;
        break;
      }
      if (!better) {
        // |d_j| * ratio_j against the best: both ratios have positive denominators.
        mpz_class left, right;
        mpz_mul(left.get_mpz_t(), d, r.num);
        mpz_abs(left.get_mpz_t(), left.get_mpz_t());
        mpz_mul(left.get_mpz_t(), left.get_mpz_t(), bestRatio.den);
        mpz_mul(right.get_mpz_t(), t.at(0, entering), bestRatio.num);
        mpz_abs(right.get_mpz_t(), right.get_mpz_t());
        mpz_mul(right.get_mpz_t(), right.get_mpz_t(), r.den);
        better = cmp(left, right) > 0;
      }
      if (better) bestRatio = r;
    } else {
      better = better || mpz_cmpabs(d, t.at(0, entering)) > 0;
    }
    if (better) entering = j;
  }
  if (entering == 0) return stop(lp::Verdict::Optimal);
  Candidate leaving = primalRatio(t, entering, false);
  const bool bland = leaving.index != 0 && leaving.zero();
  if (bland) {
    for (int j = 1; j <= t.numS; ++j) {
      if (t.sign(0, j) > 0) {
        entering = j;
        break;
      }
    }
    leaving = primalRatio(t, entering, true);
  }
  // Column `entering` has no positive entry: an unbounded direction.
  if (leaving.index == 0) return stop(lp::Verdict::Unbounded, entering);
  lp::Step step = makeStep(t, lp::StepKind::Primal, leaving.index, entering);
  step.bland = bland;
  return go(step);
}

NextStep decide(const FractionFree& t, Pricing pricing, bool canonical) {
  if (const int row = canonical ? 0 : firstUnfinishedRow(t)) {
    const auto step = canonicalStep(t, row);
    if (!step) {
      throw core::Error("Basis index " + std::to_string(t.basis[row]) + " in row " + std::to_string(row) +
                        ": the basic columns are dependent");
    }
    return go(*step);
  }
  if (!primalFeasible(t)) return dualFeasible(t) ? dualStep(t) : phaseOneStep(t, pricing);
  return primalStep(t, pricing);
}

std::string rowAndIndex(int row, int index) {
  return "Basis index " + std::to_string(index) + " in row " + std::to_string(row);
}

void checkIndices(const ExactTableau& t) {
  for (int i = 1; i <= t.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > t.numS) {
      throw core::Error(rowAndIndex(i, k) + " is not a variable: use 1 to " + std::to_string(t.numS));
    }
    for (int earlier = 1; earlier < i; ++earlier) {
      if (t.basis[earlier] == k) {
        throw core::Error(rowAndIndex(i, k) + ": x" + std::to_string(k) + " is already basic in row " +
                          std::to_string(earlier));
      }
    }
  }
}

// Brings a copy to canonical form: the real steps make the same choices, so a
// basis that passes here never fails later.
void checkDependence(const ExactTableau& t, FractionFree trial) {
  while (const int row = firstUnfinishedRow(trial)) {
    const auto step = canonicalStep(trial, row);
    if (!step) {
      const int k = trial.basis[row];
      const int userRow =
          static_cast<int>(std::find(t.basis.begin() + 1, t.basis.end(), k) - t.basis.begin());
      throw core::Error(rowAndIndex(userRow, k) + ": the column of x" + std::to_string(k) +
                        " depends on the other basic columns");
    }
    trial.pivot(step->row, step->col, step->swapWith);
  }
}

}  // namespace

void checkBasis(const ExactTableau& t) {
  checkIndices(t);
  const FractionFree f(t);
  if (firstUnfinishedRow(f) != 0) checkDependence(t, f);
}

NextStep nextStep(const ExactTableau& t, Pricing pricing) {
  return decide(FractionFree(t), pricing, false);
}

lp::Outcome solve(ExactTableau& t, const StepCallback& onStep, Pricing pricing,
                  const StopFlag* stop) {
  checkIndices(t);
  FractionFree f(t);
  bool canonical = firstUnfinishedRow(f) == 0;
  if (!canonical) checkDependence(t, f);
  NextStep next = decide(f, pricing, canonical);
  for (;;) {
    checkStop(stop);
    if (!next.step) {
      if (!onStep) f.writeChanged(t);
      return next.outcome;
    }
    const lp::Step s = *next.step;
    f.pivot(s.row, s.col, s.swapWith, stop);
    // A pivot keeps every unit basic column a unit column.
    canonical = canonical || s.kind != lp::StepKind::Canonical;
    next = decide(f, pricing, canonical);
    if (onStep) {
      f.writeStep(t);
      // The last tableau is the one every later command reads: it is put in
      // lowest terms here, off the window's thread and before the callback
      // keeps copies of it, rather than at its first reading there.
      if (!next.step) {
        for (const Row& row : t.m) (void)row.settled();
      }
      onStep(s, t);
    }
  }
}

}  // namespace tableau
