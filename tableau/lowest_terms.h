// Rationals in lowest terms from integers over one shared denominator.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "lp/program.h"

namespace tableau {

// q = x / den in lowest terms, den > 0, gcd(x, den) dividing `bound` unless
// x is 0 or +-den. x may be q's own numerator.
void setLowest(mpq_ptr q, mpz_srcptr x, mpz_srcptr den, mpz_srcptr bound);

// Writes out[j] = num(j) / den in lowest terms for each of `columns`, negated
// where `negate(j)`. den > 0; num(j) may be any integer. A row's entries
// mostly share their common factors with den, so these are found through
// the row, not by one full-size gcd an entry:
//   g = gcd(den, prod_j num(j) mod den)
// is a multiple of every entry's common factor with den; beyond a word it
// splits into the row's content c (the largest factor of g dividing every
// entry to reduce), taken out of each entry by an exact division, and the
// rest g / c, often a word: gcd(x, g) = c gcd(x / c, g / c).
class LowestTerms {
 public:
  template <typename Num, typename Negate>
  void write(const Num& num, mpz_srcptr den, const std::vector<int>& columns, const Negate& negate,
             std::vector<lp::Rational>& out) {
    findShared(num, den, columns);
    const bool content = mpz_cmp_ui(content_.get_mpz_t(), 1) != 0;
    for (const int j : columns) {
      mpq_ptr q = out[static_cast<std::size_t>(j)].get_mpq_t();
      mpz_srcptr x = num(j);
      if (mpz_sgn(x) == 0) {
        mpq_set_ui(q, 0, 1);
      } else if (mpz_cmpabs(x, den) == 0) {
        mpq_set_si(q, mpz_sgn(x), 1);
      } else if (content) {
        mpz_divexact(mpq_numref(q), x, content_.get_mpz_t());
        setLowest(q, mpq_numref(q), denOverContent_.get_mpz_t(), shared_.get_mpz_t());
      } else {
        setLowest(q, x, den, shared_.get_mpz_t());
      }
      if (negate(j)) mpz_neg(mpq_numref(q), mpq_numref(q));
    }
  }

 private:
  // Zeros and the +-1 of a basic column (|x| = den) need no reduction.
  static bool needsReducing(mpz_srcptr x, mpz_srcptr den) { return mpz_sgn(x) != 0 && mpz_cmpabs(x, den) != 0; }

  template <typename Num>
  void findShared(const Num& num, mpz_srcptr den, const std::vector<int>& columns) {
    mpz_ptr g = shared_.get_mpz_t();
    mpz_set_ui(g, 1);
    for (const int j : columns) {
      if (!needsReducing(num(j), den)) continue;
      mpz_mul(g, g, num(j));
      mpz_tdiv_r(g, g, den);
      if (mpz_sgn(g) == 0) break;
    }
    mpz_gcd(g, g, den);
    mpz_ptr c = content_.get_mpz_t();
    mpz_set_ui(c, 1);
    if (mpz_fits_ulong_p(g) != 0) return;
    mpz_set(c, g);
    for (const int j : columns) {
      if (!needsReducing(num(j), den) || mpz_divisible_p(num(j), c) != 0) continue;
      mpz_gcd(c, c, num(j));
      if (mpz_cmp_ui(c, 1) == 0) return;
    }
    mpz_divexact(g, g, c);
    mpz_divexact(denOverContent_.get_mpz_t(), den, c);
  }

  mpz_class shared_, content_, denOverContent_;
};

}  // namespace tableau
