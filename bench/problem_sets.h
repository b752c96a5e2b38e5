// The seeded problem sets the benchmarks share, so that the exact bench and
// the command-line bench time the same problems.
//
// Each problem has rows sum_j a_ij x_j + s_i = b_i over `structural`
// variables and one slack per row, the slacks basic. Shapes:
//   dense   positive data, maximise: feasible and bounded;
//   mixed   signs mixed, ">=" rows negated (negative right-hand sides: dual
//           simplex and phase one), "min" or "max";
//   sparse  as dense, with about one entry in four of A not zero (every row
//           and every column keeps one).
// Data:
//   integer   whole numbers;
//   decimal   two to six decimals;
//   digits15  fifteen significant decimal digits;
//   binary15  fifteen significant digits as a binary fraction m / 2^e.
// Doubles hold integer and binary15 data exactly, so only on them does a
// solver that takes doubles (GLPK) see the same problem.
#pragma once

#include <gmpxx.h>

#include <random>
#include <string>
#include <vector>

#include "lp/program.h"

namespace problem_sets {

enum class Shape { Dense, Mixed, Sparse };
enum class Data { Integer, Decimal, Digits15, Binary15 };

inline const char* nameOf(Shape s) {
  return s == Shape::Dense ? "dense" : s == Shape::Mixed ? "mixed" : "sparse";
}
inline const char* nameOf(Data d) {
  return d == Data::Integer ? "integer" : d == Data::Decimal ? "decimal" : d == Data::Digits15 ? "digits15" : "binary15";
}
inline bool doublesHoldExactly(Data d) { return d == Data::Integer || d == Data::Binary15; }

// A value in [lo, hi] of the given kind.
inline lp::Rational value(std::mt19937& rng, int lo, int hi, Data data) {
  mpz_class scale = 1;
  if (data == Data::Decimal) {
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, std::uniform_int_distribution<unsigned>(2, 6)(rng));
  } else if (data == Data::Digits15) {
    // hi * 10^p has fifteen digits.
    unsigned p = 15;
    for (int h = hi; h > 0; h /= 10) --p;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, p);
  } else if (data == Data::Binary15) {
    // The largest 2^e with hi * 2^e below 10^15.
    unsigned e = 0;
    while (mpz_class(hi) * (mpz_class(1) << (e + 1)) < mpz_class("1000000000000000")) ++e;
    scale = mpz_class(1) << e;
  }
  // A uniform integer in [lo * scale, hi * scale], from 64 random bits.
  const mpz_class low = lo * scale;
  const mpz_class span = (hi - lo) * scale + 1;
  const unsigned long long bits = (static_cast<unsigned long long>(rng()) << 32) | rng();
  mpz_class units(std::to_string(bits));
  units = low + units % span;
  lp::Rational v(units, scale);
  v.canonicalize();
  return v;
}

inline lp::Program problem(std::mt19937& rng, int rows, int structural, Shape shape, Data data) {
  const bool positive = shape != Shape::Mixed;
  lp::Program p;
  p.maximise = positive || std::uniform_int_distribution<int>(0, 1)(rng) == 1;
  p.numR = rows;
  p.numS = structural + rows;
  p.A.assign(rows, std::vector<lp::Rational>(p.numS));
  // Sparse: a pattern with an entry in each row and each column.
  std::vector<std::vector<bool>> kept(rows, std::vector<bool>(structural, true));
  if (shape == Shape::Sparse) {
    for (auto& row : kept) {
      for (std::size_t j = 0; j < row.size(); ++j) row[j] = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    }
    for (int i = 0; i < rows; ++i) kept[i][std::uniform_int_distribution<int>(0, structural - 1)(rng)] = true;
    for (int j = 0; j < structural; ++j) kept[std::uniform_int_distribution<int>(0, rows - 1)(rng)][j] = true;
  }
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < structural; ++j) {
      if (kept[i][j]) p.A[i][j] = positive ? value(rng, 1, 9, data) : value(rng, -4, 9, data);
    }
    lp::Rational b = positive ? value(rng, 10, 50, data) : value(rng, -6, 20, data);
    const bool greater = !positive && std::uniform_int_distribution<int>(0, 3)(rng) == 0;
    if (greater) {
      for (int j = 0; j < structural; ++j) p.A[i][j] = -p.A[i][j];
      b = -b;
    }
    p.A[i][structural + i] = 1;
    p.b.push_back(b);
    p.basis.push_back(structural + i + 1);
  }
  for (int j = 0; j < p.numS; ++j) {
    p.c.push_back(j >= structural ? lp::Rational(0) : positive ? value(rng, 1, 9, data) : value(rng, -5, 9, data));
  }
  return p;
}

// `count` problems of `rows` constraints over as many structural variables,
// the same for the same arguments.
inline std::vector<lp::Program> problemSet(int rows, Shape shape, Data data, int count = 16) {
  std::mt19937 rng(2026u + static_cast<unsigned>(rows) * 7u + static_cast<unsigned>(shape) * 20u +
                   static_cast<unsigned>(data) * 2u);
  std::vector<lp::Program> set;
  for (int k = 0; k < count; ++k) set.push_back(problem(rng, rows, rows, shape, data));
  return set;
}

inline std::string setName(int rows, Shape shape, Data data) {
  return std::to_string(rows) + "x" + std::to_string(2 * rows) + "_" + nameOf(shape) + "_" + nameOf(data);
}

}  // namespace problem_sets
