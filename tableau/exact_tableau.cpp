#include "tableau/exact_tableau.h"

#include "number_text/exact_text.h"
#include "tableau/lowest_terms.h"

namespace tableau {

namespace {

// Entries of a row read one by one before the rest of it is put in lowest
// terms at once: a column's reader (a ratio test, a step's words) reads one
// or two a row, a reader of the whole tableau all of them.
constexpr int kSingles = 4;

}  // namespace

void setLowest(mpq_ptr q, mpz_srcptr x, mpz_srcptr den, mpz_srcptr bound) {
  static thread_local mpz_class common;
  if (mpz_sgn(x) == 0 || mpz_cmpabs(x, den) == 0) {
    mpq_set_si(q, mpz_sgn(x), 1);
    return;
  }
  if (mpz_fits_ulong_p(bound) != 0) {
    mpz_set_ui(common.get_mpz_t(), mpz_gcd_ui(nullptr, x, mpz_get_ui(bound)));
  } else {
    mpz_gcd(common.get_mpz_t(), x, bound);
  }
  if (mpz_cmp_ui(common.get_mpz_t(), 1) == 0) {
    mpz_set(mpq_numref(q), x);
    mpz_set(mpq_denref(q), den);
  } else {
    mpz_divexact(mpq_numref(q), x, common.get_mpz_t());
    mpz_divexact(mpq_denref(q), den, common.get_mpz_t());
  }
}

namespace {

// Bytes as the allocator gives them: each block has a header of its own.
std::size_t blockOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes + 16 + 15) / 16 * 16; }
std::size_t limbBytes(mpz_srcptr z) {
  return z->_mp_alloc > 0 ? blockOf(std::size_t(z->_mp_alloc) * sizeof(mp_limb_t)) : 0;
}

}  // namespace

const std::vector<lp::Rational>& Row::settled() const {
  if (waiting_ == 0) return values_;
  static thread_local LowestTerms lowest;
  std::vector<int> columns;
  for (std::size_t h = 0; h < holds_.size(); ++h) {
    const FreeRow& free = *holds_[h];
    columns.clear();
    for (std::size_t j = 0; j < from_.size(); ++j) {
      if (from_[j] == h + 1) columns.push_back(static_cast<int>(j));
    }
    if (mpz_fits_ulong_p(free.bound.get_mpz_t()) != 0) {
      // A word's bound: a remainder and a word's gcd an entry.
      for (const int j : columns) {
        const auto k = static_cast<std::size_t>(j);
        setLowest(values_[k].get_mpq_t(), free.num[k].get_mpz_t(), free.den.get_mpz_t(), free.bound.get_mpz_t());
      }
    } else {
      lowest.write([&](int j) { return free.num[static_cast<std::size_t>(j)].get_mpz_t(); }, free.den.get_mpz_t(),
                   columns, [](int) { return false; }, values_);
    }
  }
  from_.assign(from_.size(), 0);
  holds_.clear();
  waiting_ = 0;
  return values_;
}

void Row::settleOne(std::size_t j) const {
  // A reader going through the row entry by entry is better served by the
  // row's shared factor than by a gcd for each entry.
  if (++singles_ > kSingles) {
    (void)settled();
    return;
  }
  const FreeRow& free = *holds_[from_[j] - 1u];
  setLowest(values_[j].get_mpq_t(), free.num[j].get_mpz_t(), free.den.get_mpz_t(), free.bound.get_mpz_t());
  from_[j] = 0;
  if (--waiting_ == 0) holds_.clear();
}

double Row::nearest(std::size_t j) const {
  const auto [num, den] = parts(j);
  return number_text::nearestDouble(num, den);
}

void Row::hold(std::shared_ptr<const FreeRow> free, const std::vector<int>& columns) {
  from_.resize(values_.size(), 0);
  for (const int j : columns) {
    const auto k = static_cast<std::size_t>(j);
    if (from_[k] == 0) ++waiting_;
    from_[k] = static_cast<std::uint8_t>(holds_.size() + 1);
    values_[k] = lp::Rational();  // the old value's memory goes: a copy of the row copies a zero
  }
  holds_.push_back(std::move(free));
  // FreeRows that no entry waits on any more are let go; the others keep
  // their order.
  std::vector<std::uint8_t> renumber(holds_.size() + 1, 0);
  for (const std::uint8_t h : from_) {
    if (h != 0) renumber[h] = 1;
  }
  std::size_t kept = 0;
  for (std::size_t h = 1; h <= holds_.size(); ++h) {
    if (renumber[h] == 0) continue;
    holds_[kept] = std::move(holds_[h - 1]);
    renumber[h] = static_cast<std::uint8_t>(++kept);
  }
  holds_.resize(kept);
  for (std::uint8_t& h : from_) h = renumber[h];
  singles_ = 0;
}

std::size_t Row::heapBytes() const {
  std::size_t n = blockOf(values_.capacity() * sizeof(lp::Rational)) + blockOf(from_.capacity()) +
                  blockOf(holds_.capacity() * sizeof(holds_[0]));
  for (const auto& x : values_) n += limbBytes(x.get_num_mpz_t()) + limbBytes(x.get_den_mpz_t());
  for (const auto& free : holds_) {
    // Shared by every copy of the row: each counts its share.
    std::size_t f = blockOf(sizeof(FreeRow)) + blockOf(free->num.capacity() * sizeof(mpz_class)) +
                    limbBytes(free->den.get_mpz_t()) + limbBytes(free->bound.get_mpz_t());
    for (const auto& x : free->num) f += limbBytes(x.get_mpz_t());
    n += f / static_cast<std::size_t>(free.use_count());
  }
  return n;
}

ExactTableau startingTableau(const lp::Program& p) {
  ExactTableau t;
  t.maximise = p.maximise;
  t.numR = p.numR;
  t.numS = p.numS;
  // Rows of fresh zeros rather than copies of one: a fresh GMP number holds
  // no memory until it is given a value.
  t.m.reserve(p.numR + 1u);
  for (int i = 0; i <= p.numR; ++i) t.m.emplace_back(p.numS + 2u);
  t.basis.assign(p.numR + 1, 0);
  const int last = t.rhs();
  t.m[0][0] = 1;
  for (int i = 1; i <= p.numR; ++i) {
    t.basis[i] = p.basis[i - 1];
    for (int j = 1; j <= p.numS; ++j) t.m[i][j] = p.A[i - 1][j - 1];
    t.m[i][last] = p.b[i - 1];
  }
  for (int j = 1; j <= p.numS; ++j) t.m[0][j] = -p.c[j - 1];
  t.m[0][last] = -p.v;
  for (int i = 1; i <= p.numR; ++i) {
    const int k = t.basis[i];
    if (k < 1 || k > p.numS) continue;
    const lp::Rational& ck = p.c[k - 1];
    if (ck == 0) continue;
    for (int j = 1; j <= last; ++j) t.m[0][j] += ck * t.m[i][j];
  }
  if (t.maximise) {
    for (int j = 1; j <= p.numS; ++j) t.m[0][j] = -t.m[0][j];
  }
  return t;
}

void pivot(ExactTableau& t, int row, int col, int swapWith, const StopFlag* stop) {
  auto& m = t.m;
  const int last = t.rhs();
  const lp::Rational p = m[row][col];
  // Only the pivot row's non-zero entries change the other rows: the slack
  // columns of a tableau are mostly zero, so this skips much of the work.
  std::vector<int> nonZero;
  nonZero.reserve(static_cast<std::size_t>(last));
  for (int j = 1; j <= last; ++j) {
    if (sgn(m[row][j]) == 0) continue;
    mpq_div(m[row][j].get_mpq_t(), m[row][j].get_mpq_t(), p.get_mpq_t());
    if (j != col) nonZero.push_back(j);
  }
  lp::Rational product;
  if (!t.big.empty() && sgn(t.big[col]) != 0) {
    const lp::Rational f = t.big[col];
    for (const int j : nonZero) {
      mpq_mul(product.get_mpq_t(), f.get_mpq_t(), m[row][j].get_mpq_t());
      if (j == last && t.maximise) {
        t.big[j] += product;
      } else {
        t.big[j] -= product;
      }
    }
    t.big[col] = 0;
  }
  for (int i = 0; i <= t.numR; ++i) {
    if (i == row || sgn(m[i][col]) == 0) continue;
    checkStop(stop);
    const lp::Rational f = m[i][col];
    for (const int j : nonZero) {
      mpq_mul(product.get_mpq_t(), f.get_mpq_t(), m[row][j].get_mpq_t());
      // For "max" the shown row is negated but its value is not, so the value
      // moves by the negated amount.
      if (i == 0 && j == last && t.maximise) {
        mpq_add(m[i][j].get_mpq_t(), m[i][j].get_mpq_t(), product.get_mpq_t());
      } else {
        mpq_sub(m[i][j].get_mpq_t(), m[i][j].get_mpq_t(), product.get_mpq_t());
      }
    }
    m[i][col] = 0;
  }
  if (swapWith != 0) t.basis[swapWith] = t.basis[row];
  t.basis[row] = col;
}

}  // namespace tableau
