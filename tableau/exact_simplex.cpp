#include "tableau/exact_simplex.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

#include "core/error.h"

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
    for (int i = 0; i <= numR; ++i) {
      mpz_class& s = sigma_[i];
      s = 1;
      for (int j = 1; j <= last; ++j) {
        if (mpz_cmp_ui(t.m[i][j].get_den_mpz_t(), 1) != 0) {
          mpz_lcm(s.get_mpz_t(), s.get_mpz_t(), t.m[i][j].get_den_mpz_t());
        }
      }
      const bool whole = mpz_cmp_ui(s.get_mpz_t(), 1) == 0;
      for (int j = 1; j <= last; ++j) {
        const lp::Rational& x = t.m[i][j];
        if (sgn(x) == 0) continue;
        if (whole) {
          mpz_set(at(i, j), x.get_num_mpz_t());
        } else {
          mpz_divexact(quotient.get_mpz_t(), s.get_mpz_t(), x.get_den_mpz_t());
          mpz_mul(at(i, j), x.get_num_mpz_t(), quotient.get_mpz_t());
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
  // columns. The rationals of every other entry are unchanged.
  //
  // In lowest terms without a gcd of each entry: with P = M_rk the new D,
  // every new entry x of a row i != r has
  //   x D = P M_ij - M_ik M_rj,
  // so a common factor of x and P divides M_ik M_rj, and with it
  //   H = gcd(P, prod_i M_ik * prod_j M_rj mod P)
  // over the pivot column's and the pivot row's other non-zero entries (the
  // pivot row's own entries M_rj are over P, and their common factors with P
  // divide H too). Over its row's denominator P sigma_i, an entry's common
  // factor then divides H sigma_i. One gcd per step finds H, which is most
  // often 1; a row whose H sigma_i is a word finds its shared factor in word
  // arithmetic; only a larger one takes writeRow's way.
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
        for (int j = 1; j <= rhs(); ++j) {
          if (mpz_sgn(at(i, j)) != 0 || sgn(t.m[i][j]) != 0) columns_.push_back(j);
        }
        writeRowAfterPivot(t, i, columns_);
      } else if (changed_[i]) {
        t.m[i][k] = 0;
        writeRowAfterPivot(t, i, nonZero_);
      }
    }
    t.basis = basis;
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
  // t.m[i][j] = M_ij / (D sigma_i) in lowest terms, for the given columns of
  // row i. The gcd of each entry with the row's denominator den divides
  //   g = gcd(den, prod_j M_ij mod den),
  // and gcd(M_ij, den) = gcd(M_ij, g). One gcd per row finds g, and g is
  // small (often 1, when no entry needs reducing), so the entries' own gcds
  // are cheap instead of one full-size gcd each.
  void writeRow(ExactTableau& t, int i, const std::vector<int>& columns) {
    mpz_ptr den = den_.get_mpz_t();
    mpz_mul(den, d_.get_mpz_t(), sigma_[i].get_mpz_t());
    mpz_ptr g = shared_.get_mpz_t();
    mpz_set_ui(g, 1);
    for (const int j : columns) {
      if (needsReducing(i, j)) {
        mpz_mul(g, g, at(i, j));
        mpz_tdiv_r(g, g, den);
        if (mpz_sgn(g) == 0) break;
      }
    }
    mpz_gcd(g, g, den);
    writeReduced(t, i, columns);
  }

  // writeRow for a row that the last pivot changed, given writeStep's H: the
  // entries' common factors with the row's denominator divide H sigma_i,
  // and their shared factor is found modulo that when it is a word.
  void writeRowAfterPivot(ExactTableau& t, int i, const std::vector<int>& columns) {
    mpz_ptr bound = shared_.get_mpz_t();
    mpz_mul(bound, pivotShared_.get_mpz_t(), sigma_[i].get_mpz_t());
    if (mpz_fits_ulong_p(bound) == 0) {
      writeRow(t, i, columns);
      return;
    }
    mpz_mul(den_.get_mpz_t(), d_.get_mpz_t(), sigma_[i].get_mpz_t());
    const unsigned long w = mpz_get_ui(bound);
    unsigned long product = 1 % w;
    for (const int j : columns) {
      if (product == 0) break;
      if (needsReducing(i, j)) {
        product = static_cast<unsigned long>(static_cast<unsigned __int128>(product) * mpz_fdiv_ui(at(i, j), w) % w);
      }
    }
    mpz_set_ui(bound, std::gcd(product, w));
    writeReduced(t, i, columns);
  }

  // Zeros and the 1 of a basic column (M_ij = +-den_) need no reduction.
  [[nodiscard]] bool needsReducing(int i, int j) const {
    return mpz_sgn(at(i, j)) != 0 && mpz_cmpabs(at(i, j), den_.get_mpz_t()) != 0;
  }

  // Writes the columns of row i over den_, each entry's common factor with
  // it dividing shared_ (g). A g beyond a word is split into the content c
  // of the row (the largest factor of g dividing every entry to reduce),
  // taken out of each entry by an exact division, and the rest g / c, often
  // a word: gcd(x, g) = c gcd(x / c, g / c).
  void writeReduced(ExactTableau& t, int i, const std::vector<int>& columns) {
    mpz_srcptr den = den_.get_mpz_t();
    mpz_ptr g = shared_.get_mpz_t();
    mpz_ptr c = content_.get_mpz_t();
    mpz_set_ui(c, 1);
    if (mpz_fits_ulong_p(g) == 0) {
      mpz_set(c, g);
      for (const int j : columns) {
        if (!needsReducing(i, j) || mpz_divisible_p(at(i, j), c) != 0) continue;
        mpz_gcd(c, c, at(i, j));
        if (mpz_cmp_ui(c, 1) == 0) break;
      }
    }
    const bool content = mpz_cmp_ui(c, 1) != 0;
    if (content) {
      mpz_divexact(g, g, c);
      mpz_divexact(denOverContent_.get_mpz_t(), den, c);
    }
    for (const int j : columns) {
      mpq_ptr q = t.m[i][j].get_mpq_t();
      mpz_srcptr x = at(i, j);
      if (mpz_sgn(x) == 0) {
        mpq_set_ui(q, 0, 1);
      } else if (!needsReducing(i, j)) {
        mpq_set_si(q, mpz_sgn(x), 1);
      } else if (content) {
        mpz_divexact(mpq_numref(q), x, c);
        setReduced(q, mpq_numref(q), denOverContent_.get_mpz_t(), g);
      } else {
        setReduced(q, x, den, g);
      }
      if (i == 0 && j != rhs() && maximise) mpz_neg(mpq_numref(q), mpq_numref(q));
    }
  }

  // q = x / den in lowest terms, given that gcd(x, den) divides g. x may be
  // q's own numerator.
  void setReduced(mpq_ptr q, mpz_srcptr x, mpz_srcptr den, mpz_srcptr g) const {
    mpz_ptr num = mpq_numref(q);
    if (mpz_cmp_ui(g, 1) == 0) {
      mpz_set(num, x);
      mpz_set(mpq_denref(q), den);
    } else if (mpz_fits_ulong_p(g) != 0) {
      const unsigned long common = mpz_gcd_ui(nullptr, x, mpz_get_ui(g));
      if (common == 1) {
        mpz_set(num, x);
        mpz_set(mpq_denref(q), den);
      } else {
        mpz_divexact_ui(num, x, common);
        mpz_divexact_ui(mpq_denref(q), den, common);
      }
    } else {
      mpz_gcd(gcd_.get_mpz_t(), x, g);
      mpz_divexact(num, x, gcd_.get_mpz_t());
      mpz_divexact(mpq_denref(q), den, gcd_.get_mpz_t());
    }
  }

  int width_;
  std::vector<mpz_class> m_;  // (numR + 1) rows of numS + 2, column 0 unused
  mpz_class d_ = 1;
  std::vector<mpz_class> sigma_;
  mpz_class den_, shared_;      // D sigma_i and its shared factor g, while writing a row
  mpz_class pivotShared_;       // writeStep's H
  mpz_class content_, denOverContent_;  // writeReduced's c and den / c
  std::vector<mpz_class> column_;  // the pivot column before the last pivot
  std::vector<int> nonZero_;
  std::vector<int> columns_;
  std::vector<bool> changed_;
  std::vector<bool> dirty_;  // the entries changed since the start, (numR + 1) x width_
  int pivotRow_ = 0;
  int pivotCol_ = 0;
  mutable mpz_class left_, right_, gcd_;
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
  for (;;) {
    checkStop(stop);
    const NextStep next = decide(f, pricing, canonical);
    if (!next.step) {
      if (!onStep) f.writeChanged(t);
      return next.outcome;
    }
    const lp::Step& s = *next.step;
    f.pivot(s.row, s.col, s.swapWith, stop);
    // A pivot keeps every unit basic column a unit column.
    canonical = canonical || s.kind != lp::StepKind::Canonical;
    if (onStep) {
      f.writeStep(t);
      onStep(s, t);
    }
  }
}

}  // namespace tableau
