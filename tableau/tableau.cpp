#include "tableau/tableau.h"

#include <string>

#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "tableau/display.h"

namespace tableau {
namespace {

using lp::Rational;
using number_text::nearestDouble;
using number_text::textToRational;

using Control = sheet::Entry::Control;

// Converts the text of one entry; a failure names the entry.
template <typename Convert>
auto readEntry(sheet::Entry entry, Convert&& convert) {
  try {
    return convert();
  } catch (const core::Error& e) {
    throw sheet::EntryError(e, entry);
  }
}

// Reads a cell as a number, kept exactly and checked against the double
// range as a typed value is: an empty cell is first written "0".
Rational readCell(sheet::TextGrid& grid, Control control, int col, int row,
                  std::string_view separator) {
  if (grid.cell(col, row).empty()) grid.setCell(col, row, "0");
  return readEntry({control, col, row}, [&] {
    Rational value = textToRational(grid.cell(col, row), separator);
    (void)nearestDouble(value);
    return value;
  });
}

}  // namespace

void resize(Tableau& t) {
  t.basis.resize(t.numR + 1u);
  t.matrix.resize(t.numR + 1u);
  for (auto& row : t.matrix) row.resize(t.numS + 2u);
  t.exact = ExactTableau{};
}

bool hasExact(const Tableau& t) {
  if (t.exact.numR != t.numR || t.exact.numS != t.numS) return false;
  if (t.exact.m.size() != t.matrix.size()) return false;
  for (std::size_t i = 0; i < t.matrix.size(); ++i) {
    if (t.exact.m[i].size() != t.matrix[i].size()) return false;
  }
  return true;
}

void matrixFromExact(Tableau& t) {
  const ExactTableau& e = t.exact;
  t.numR = static_cast<std::uint8_t>(e.numR);
  t.numS = static_cast<std::uint8_t>(e.numS);
  t.maximise = e.maximise;
  t.basis.resize(e.numR + 1u);
  t.matrix.resize(e.numR + 1u);
  for (int i = 0; i <= e.numR; ++i) {
    t.basis[i] = static_cast<std::int8_t>(e.basis[i]);
    t.matrix[i].resize(e.numS + 2u);
    // From the entries as they are held: the decimal view needs no fraction
    // in lowest terms.
    for (int j = 0; j <= e.numS + 1; ++j) t.matrix[i][j] = e.m[i].nearest(j);
  }
}

void initialMatrix(Tableau& t, sheet::Sheet& sheet, core::UserDialogs& dialogs,
                   std::string_view separator) {
  t.inputError = false;
  t.numR = static_cast<std::uint8_t>(sheet.UpDownR.position());
  t.numS = static_cast<std::uint8_t>(sheet.UpDownS.position());
  resize(t);
  const int numR = t.numR;
  const int numS = t.numS;
  const int last = numS + 1;

  ExactTableau& e = t.exact;
  e.numR = numR;
  e.numS = numS;
  e.m.assign(numR + 1u, std::vector<Rational>(numS + 2u));
  e.basis.assign(numR + 1u, 0);
  lp::Program& p = t.program;
  p = lp::Program{};
  p.numR = numR;
  p.numS = numS;
  p.c.assign(numS, Rational());
  p.A.assign(numR, std::vector<Rational>(numS));
  p.b.assign(numR, Rational());
  p.basis.assign(numR, 0);

  // Every stored entry is kept exactly and as its nearest double, which fails
  // beyond the double range as a typed value does.
  auto store = [&](int i, int j, const Rational& value) {
    t.matrix[i][j] = nearestDouble(value);
    e.m[i][j] = value;
  };
  t.basis[0] = 0;
  store(0, 0, 1);

  for (int i = 1; i <= numR; ++i) {
    const std::string& basisText = sheet.StringGrid2.cell(0, i);
    if (basisText.empty()) {
      dialogs.showMessage("Doplň indexy do bázy!");
      t.inputError = true;
      return;
    }
    // Only the low 8 bits of the index remain, read as signed.
    t.basis[i] = static_cast<std::int8_t>(
        readEntry({Control::StringGrid2, 0, i}, [&] { return number_text::textToInt(basisText); }));
    e.basis[i] = t.basis[i];
    p.basis[i - 1] = t.basis[i];
    store(i, last, readCell(sheet.StringGrid4, Control::StringGrid4, 0, i, separator));
    p.b[i - 1] = e.m[i][last];
    for (int j = 1; j <= numS; ++j) {
      store(i, j, readCell(sheet.StringGrid1, Control::StringGrid1, j, i, separator));
      p.A[i - 1][j - 1] = e.m[i][j];
    }
  }

  const std::string& value = sheet.Edit1.text();
  if (!value.empty()) {
    p.v = readEntry({Control::Edit1, 0, 0}, [&] {
      Rational v = textToRational(value, separator);
      (void)nearestDouble(v);
      return v;
    });
  }
  store(0, last, -p.v);

  for (int j = 1; j <= numS; ++j) {
    p.c[j - 1] = readCell(sheet.StringGrid3, Control::StringGrid3, j, 0, separator);
    store(0, j, -p.c[j - 1]);
  }

  // Row 0 becomes z_j - c_j: add c(basic variable) times each constraint row.
  // c(k) is read from the objective grid at the basic variable's own column,
  // so a basis index of 0 uses the "1" of cell (0, 0). The texts do not
  // change during the loop, so each is read once, in the order of the first
  // column's pass, which is where a bad one fails.
  std::vector<Rational> cost(numR + 1u);
  for (int j = 1; j <= last; ++j) {
    for (int i = 1; i <= numR; ++i) {
      if (j == 1) {
        const std::string& text = sheet.StringGrid3.cell(t.basis[i], 0);
        cost[i] = readEntry({Control::StringGrid3, t.basis[i], 0},
                            [&] { return textToRational(text, separator); });
      }
      if (sgn(cost[i]) != 0 && sgn(e.m[i][j]) != 0) store(0, j, e.m[0][j] + cost[i] * e.m[i][j]);
    }
  }

  t.maximise = sheet.RadioGroup1.itemIndex() == 1;
  e.maximise = t.maximise;
  p.maximise = t.maximise;
  if (t.maximise) {
    for (int j = 1; j <= numS; ++j) store(0, j, -e.m[0][j]);
  }

  ShowTable(t, sheet, separator);
}

}  // namespace tableau
