/*
 * Copies the sheet into a fresh lp::Program, turning the text of each number cell into an exact
 * rational. The two spinner sizes are read first, because they size the vectors and bound the
 * loops that fill them. The first bad cell throws, so the caller gets a complete program or none.
 */
#include "problem_file/sheet_reader.h"

#include <string>

#include "core/error.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"

namespace problem_file {
namespace {

lp::Rational number(const std::string& text, std::string_view separator,
                    const std::string& what) {
  if (text.empty()) return 0;
  try {
    return number_text::textToRational(text, separator);
  } catch (const core::Error&) {
    // The parser sees only the text, so its error is replaced by one that names the cell.
    throw core::Error(what + " is not a number: '" + text + "'");
  }
}

std::string constraint(int i) { return "constraint " + std::to_string(i); }

}  // namespace

lp::Program readSheet(sheet::Sheet& sheet, std::string_view separator) {
  lp::Program p;
  // Any index other than 1 leaves maximise false.
  p.maximise = sheet.RadioGroup1.itemIndex() == 1;
  p.numR = sheet.UpDownR.position();
  p.numS = sheet.UpDownS.position();
  p.c.resize(p.numS);
  for (int j = 1; j <= p.numS; ++j) {
    p.c[j - 1] = number(sheet.StringGrid3.cell(j, 0), separator,
                        "Cell x" + std::to_string(j) + " of the objective");
  }
  p.v = number(sheet.Edit1.text(), separator, "The value box");
  p.A.assign(p.numR, std::vector<lp::Rational>(p.numS));
  p.b.resize(p.numR);
  p.basis.resize(p.numR);
  for (int i = 1; i <= p.numR; ++i) {
    for (int j = 1; j <= p.numS; ++j) {
      // Cells are addressed column first and from 1, the matrix row first and from 0: x3 of
      // constraint 2 is cell(3, 2) and goes to A[1][2].
      p.A[i - 1][j - 1] = number(sheet.StringGrid1.cell(j, i), separator,
                                 "Cell x" + std::to_string(j) + " of " + constraint(i));
    }
    p.b[i - 1] = number(sheet.StringGrid4.cell(0, i), separator,
                        "The right-hand side of " + constraint(i));
    const std::string& index = sheet.StringGrid2.cell(0, i);
    // Unlike a blank coefficient, a blank basis index has no default.
    if (index.empty()) throw core::Error("The basis index of " + constraint(i) + " is missing");
    const auto k = number_text::tryTextToInt(index);
    if (!k) {
      throw core::Error("The basis index of " + constraint(i) + " is not a whole number: '" +
                        index + "'");
    }
    p.basis[i - 1] = *k;
  }
  return p;
}

}  // namespace problem_file
