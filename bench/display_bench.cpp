// Writing numbers as text, and writing a whole 20 x 20 tableau into the sheet:
// the work every step of the solve does before its "Steps" box opens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "number_text/number_text.h"
#include "sheet/sheet.h"
#include "tableau/display.h"
#include "tableau/tableau.h"

namespace {

constexpr int kSize = 20;

// What a tableau holds after a few pivots on small integer data: mostly
// fractions p/q, some whole numbers, some zeros, the odd large or tiny value.
double tableauValue(std::mt19937& rng) {
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  switch (uniform(0, 9)) {
    case 0: return 0;
    case 1:
    case 2: return uniform(-50, 50);
    case 3: return uniform(-9, 9) * std::pow(10.0, uniform(-9, 20));
    default: return static_cast<double>(uniform(-500, 500)) / uniform(1, 97);
  }
}

std::vector<double> values(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<double> out;
  for (int k = 0; k < count; ++k) out.push_back(tableauValue(rng));
  return out;
}

tableau::Tableau randomTableau(unsigned seed) {
  std::mt19937 rng(seed);
  tableau::Tableau t;
  t.numR = kSize;
  t.numS = kSize;
  t.matrix.assign(kSize + 1, tableau::poleR(kSize + 2, 0.0));
  t.basis.assign(kSize + 1, 0);
  for (int i = 0; i <= kSize; ++i) {
    for (int j = 1; j <= kSize + 1; ++j) t.matrix[i][j] = tableauValue(rng);
    t.basis[i] = static_cast<std::int8_t>(i == 0 ? 0 : 1 + (i * 7) % kSize);
  }
  return t;
}

void BM_FloatToText(benchmark::State& state) {
  const std::vector<double> input = values(11, 4096);
  std::size_t next = 0;
  for (auto _ : state) {
    std::string text = number_text::floatToText(input[next++ % input.size()], ",");
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_FloatToText);

// A whole tableau written in turn with another one, as consecutive steps do,
// so that most cells change each time.
void BM_ShowTable(benchmark::State& state) {
  const tableau::Tableau steps[2] = {randomTableau(1), randomTableau(2)};
  sheet::Sheet s;
  sheet::FormCreate(s);
  sheet::ChangeMatrix(s, kSize, kSize);
  int next = 0;
  for (auto _ : state) {
    tableau::ShowTable(steps[next ^= 1], s, ",");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
