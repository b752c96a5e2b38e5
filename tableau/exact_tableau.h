// The tableau with exact entries, and the exact operations on it.
//
// ExactTableau has the layout of Tableau::matrix (tableau.h): row 0 is the
// objective row as the grids show it (z_j - c_j for "min", c_j - z_j for
// "max") with the objective value in entry numS + 1; row i is constraint i
// with its right-hand side in entry numS + 1; column 0 is x0. The doubles of
// Tableau::matrix are the nearest doubles of these entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "lp/program.h"
#include "tableau/long_work.h"

namespace tableau {

// Entries of a row as integers over one denominator, not yet in lowest
// terms: entry j is num[j] / den, den > 0, for the entries it was made for,
// and gcd(num[j], den) divides `bound` where num[j] is neither 0 nor +-den.
struct FreeRow {
  std::vector<mpz_class> num;
  mpz_class den;
  mpz_class bound;
};

// One row of an exact tableau: a vector of rationals whose entries may wait
// to be put in lowest terms until they are read. The steps leave the entries
// they change as a FreeRow, shared by every copy of the row; reading an
// entry (operator[], the iterators, ==) puts it in lowest terms then, and
// only it, and nearest() gives its nearest double without doing so. A row
// is read from one thread at a time, as any vector is.
class Row {
 public:
  Row() = default;
  explicit Row(std::size_t n) : values_(n) {}
  Row(std::vector<lp::Rational> values) : values_(std::move(values)) {}  // NOLINT: a row is its vector

  [[nodiscard]] std::size_t size() const { return values_.size(); }
  [[nodiscard]] const lp::Rational& operator[](std::size_t j) const {
    settle(j);
    return values_[j];
  }
  lp::Rational& operator[](std::size_t j) {
    settle(j);
    return values_[j];
  }
  [[nodiscard]] std::vector<lp::Rational>::const_iterator begin() const { return settled().begin(); }
  [[nodiscard]] std::vector<lp::Rational>::const_iterator end() const { return settled().end(); }
  std::vector<lp::Rational>::iterator begin() { return values().begin(); }
  std::vector<lp::Rational>::iterator end() { return values().end(); }
  // The entries, every one in lowest terms; values() to write them.
  [[nodiscard]] const std::vector<lp::Rational>& settled() const;
  std::vector<lp::Rational>& values() {
    (void)settled();
    return values_;
  }
  // Copies that wait on the same FreeRows for the same entries compare
  // without putting those entries in lowest terms.
  friend bool operator==(const Row& a, const Row& b) {
    if (a.holds_ == b.holds_ && a.from_ == b.from_) return a.values_ == b.values_;
    return a.settled() == b.settled();
  }

  // Entry j to be written whole: it no longer waits, and the others stay as
  // they are.
  lp::Rational& own(std::size_t j) {
    if (waiting_ != 0 && from_[j] != 0) {
      from_[j] = 0;
      if (--waiting_ == 0) holds_.clear();
    }
    return values_[j];
  }
  // Entry j as it is held, numerator over a positive denominator, in lowest
  // terms or not: for a reader that needs only its value.
  [[nodiscard]] std::pair<mpz_srcptr, mpz_srcptr> parts(std::size_t j) const {
    if (waiting_ != 0 && from_[j] != 0) {
      const FreeRow& free = *holds_[from_[j] - 1u];
      return {free.num[j].get_mpz_t(), free.den.get_mpz_t()};
    }
    return {values_[j].get_num_mpz_t(), values_[j].get_den_mpz_t()};
  }
  // Entry j's nearest double, from the entry as it is held.
  [[nodiscard]] double nearest(std::size_t j) const;
  // The entries of `columns` become those of `free`, to be put in lowest
  // terms when read.
  void hold(std::shared_ptr<const FreeRow> free, const std::vector<int>& columns);
  // The heap memory the row holds, each FreeRow's share counted.
  [[nodiscard]] std::size_t heapBytes() const;

 private:
  void settle(std::size_t j) const {
    if (waiting_ != 0 && from_[j] != 0) settleOne(j);
  }
  void settleOne(std::size_t j) const;

  mutable std::vector<lp::Rational> values_;  // a waiting entry's value is 0 here
  mutable std::vector<std::shared_ptr<const FreeRow>> holds_;
  mutable std::vector<std::uint8_t> from_;  // per entry: 0 in values_, else 1 + its FreeRow's index
  mutable std::size_t waiting_ = 0;
  mutable int singles_ = 0;  // entries read one by one since the last hold()
};

struct ExactTableau {
  bool maximise = false;
  int numR = 0;
  int numS = 0;
  std::vector<Row> m;  // numR + 1 rows of numS + 2 entries
  std::vector<int> basis;                    // numR + 1 entries, basis[0] = 0
  // Big M (artificial_simplex.h): the M parts of row 0 as shown, numS + 2
  // entries (entry 0 unused), row 0 of `m` holding the plain parts; entry j
  // is m[0][j] + big[j] M. Empty for every other tableau.
  std::vector<lp::Rational> big;
  // Two-phase: 1 while row 0 is the phase-1 row (minimise the sum of the
  // artificials), 2 once it is the problem's own; 0 for every other tableau.
  int phase = 0;

  [[nodiscard]] int rhs() const { return numS + 1; }
  friend bool operator==(const ExactTableau&, const ExactTableau&) = default;
};

// The starting tableau of `p` in its basis, before any canonical step: row 0
// is -c (negated for "max") plus c(basis[i]) times each row i, its value
// -v + sum c(basis[i]) b_i, exactly as the build from the sheet forms it.
// The basis indices are taken as given (1 ... numS).
[[nodiscard]] ExactTableau startingTableau(const lp::Program& p);

// One pivot on entry (row, col), row 1 ... numR, col 1 ... numS, whose entry
// must not be zero: the row is divided by the pivot, the other rows (the
// objective row included, with the "max" sign of its value) lose their
// multiple of it, and x(col) becomes basic in `row`. The M parts of a Big-M
// tableau (`big`) lose their multiple of it too. With swapWith != 0 the
// basic variable of `row` moves to row swapWith first (a canonical step).
// With `stop`, checks it between rows and throws Cancelled once it is set,
// leaving `t` part pivoted: pivot a copy when the pivot may be cancelled.
void pivot(ExactTableau& t, int row, int col, int swapWith = 0, const StopFlag* stop = nullptr);

}  // namespace tableau
