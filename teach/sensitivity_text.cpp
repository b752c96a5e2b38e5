// The sensitivity as text: the dialog's tables and the worked solution's section.
#include "teach/sensitivity.h"

#include <algorithm>

#include "number_text/exact_text.h"
#include "number_text/number_text.h"

namespace teach {

std::string numberText(const lp::Rational& value, const NumberStyle& style) {
  if (style.fractions) return number_text::rationalToText(value, style.separator);
  return number_text::floatToText(number_text::nearestDouble(value), style.separator);
}

std::string lowerEndText(const std::optional<lp::Rational>& end, const NumberStyle& style) {
  // The test asks whether the optional holds a value, not what the value is, so an end at 0 is
  // written as a number and not as infinity.
  return end ? numberText(*end, style) : "-∞";
}

std::string upperEndText(const std::optional<lp::Rational>& end, const NumberStyle& style) {
  return end ? numberText(*end, style) : "+∞";
}

TextTable constraintsTable(const Sensitivity& s, const NumberStyle& style) {
  TextTable t{"Constraints", {"Row", "Shadow price", "b from", "b to"}, {}};
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const auto& r = s.rows[i];
    // Cells must stand in the order of the header, since nothing but the position ties a cell to
    // its column.
    t.rows.push_back({std::to_string(i + 1), numberText(r.shadowPrice, style),
                      lowerEndText(r.bFrom, style), upperEndText(r.bTo, style)});
  }
  return t;
}

TextTable variablesTable(const Sensitivity& s, const NumberStyle& style) {
  TextTable t{"Variables", {"Variable", "Value", "Reduced cost", "c from", "c to"}, {}};
  for (std::size_t j = 0; j < s.variables.size(); ++j) {
    const auto& v = s.variables[j];
    t.rows.push_back({"x" + std::to_string(j + 1), numberText(v.value, style),
                      numberText(v.reducedCost, style), lowerEndText(v.cFrom, style),
                      upperEndText(v.cTo, style)});
  }
  return t;
}

namespace {

// Width on screen in characters: UTF-8 continuation bytes take no column.
std::size_t width(const std::string& text) {
  // "+∞" is the four bytes 2B E2 88 9E; 88 and 9E have 10 as their top bits and are skipped, which
  // leaves 2. The mask also works where char is signed, as it keeps only bits 6 and 7.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
}

void appendTable(std::vector<std::string>& lines, const TextTable& t) {
  // Sized by the header, so a row may not have more cells than the header: widen and line index
  // widths by cell without a check.
  std::vector<std::size_t> widths(t.header.size());
  auto widen = [&](const std::vector<std::string>& cells) {
    for (std::size_t k = 0; k < cells.size(); ++k) widths[k] = std::max(widths[k], width(cells[k]));
  };
  // Header and rows are all measured before the first line is built, so the subtraction of widths
  // in line cannot go below zero.
  widen(t.header);
  for (const auto& row : t.rows) widen(row);
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      out += cells[k];
      // In a column 3 wide the cell "1" gets 3 - 1 + 2 = 4 spaces. The last cell gets none, which
      // keeps line ends free of padding.
      if (k + 1 < cells.size()) out += std::string(widths[k] - width(cells[k]) + 2, ' ');
    }
    return out;
  };
  lines.push_back(t.name);
  lines.push_back(line(t.header));
  for (const auto& row : t.rows) lines.push_back(line(row));
}

}  // namespace

std::vector<std::string> sensitivityLines(const Sensitivity& s, const NumberStyle& style) {
  std::vector<std::string> lines{"Sensitivity"};
  // Each call measures its own table, so the columns of the two tables need not line up.
  appendTable(lines, constraintsTable(s, style));
  appendTable(lines, variablesTable(s, style));
  return lines;
}

}  // namespace teach
