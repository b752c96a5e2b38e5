// Writing numbers as text, and writing a whole 20 x 20 tableau into the sheet:
// the work every step of the solve does before its "Steps" box opens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/user_dialogs.h"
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

// The build of the starting tableau from the fullest sheet the window takes:
// 20 x 20, every cell a fraction of 64 characters (the most a cell holds),
// the basis x1 ... x20 not yet canonical. It runs on the window's thread,
// where anything past a few milliseconds would show.
struct NoDialogs final : core::UserDialogs {
  void showMessage(const std::string&) override {}
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
};

void BM_BuildOfTheFullestSheet(benchmark::State& state) {
  std::mt19937 rng(5);
  auto digits = [&](int n) {
    std::string d(1, static_cast<char>('1' + rng() % 9));
    while (static_cast<int>(d.size()) < n) d += static_cast<char>('0' + rng() % 10);
    return d;
  };
  auto cell = [&] { return digits(31) + "/" + digits(32); };  // 64 characters
  sheet::Sheet s;
  sheet::FormCreate(s);
  sheet::ChangeMatrix(s, kSize, kSize);
  for (int j = 1; j <= kSize; ++j) s.StringGrid3.setCell(j, 0, cell());
  for (int i = 1; i <= kSize; ++i) {
    for (int j = 1; j <= kSize; ++j) s.StringGrid1.setCell(j, i, cell());
    s.StringGrid4.setCell(0, i, cell());
    s.StringGrid2.setCell(0, i, std::to_string(i));
  }
  s.Edit1.setText(cell());
  NoDialogs dialogs;
  for (auto _ : state) {
    sheet::Sheet copy = s;
    tableau::Tableau t;
    tableau::initialMatrix(t, copy, dialogs, ".");
    benchmark::DoNotOptimize(t.exact.m.data());
  }
}
BENCHMARK(BM_BuildOfTheFullestSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
