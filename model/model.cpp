/*
 * Keeps the cost vector and every row's coefficients in step with the list of variables while
 * variables are added, split or removed. Bounds are worked in by a fixed order: fixed variables
 * are substituted out, positive lower and finite upper bounds become rows, and free variables are
 * split last. The reading error that carries a place in the text is built here too.
 */
#include "model/model.h"

#include <algorithm>

namespace model {

int Model::variable(const std::string& name) {
  if (const int k = find(name); k >= 0) return k;
  variables.push_back(name);
  c.emplace_back(0);
  for (Row& r : rows) r.a.emplace_back(0);
  return static_cast<int>(variables.size()) - 1;
}

int Model::find(const std::string& name) const {
  const auto at = std::find(variables.begin(), variables.end(), name);
  return at == variables.end() ? -1 : static_cast<int>(at - variables.begin());
}

// The returned reference is good only until the next addRow, which may move the rows.
Row& Model::addRow(std::string label, Relation relation) {
  Row r;
  r.label = std::move(label);
  r.relation = relation;
  r.a.assign(variables.size(), 0);
  rows.push_back(std::move(r));
  return rows.back();
}

void splitFree(Model& m, int index) {
  const auto at = static_cast<std::size_t>(index);
  // A copy, because the next line overwrites the element and the insert may move the whole vector.
  const std::string name = m.variables[at];
  m.variables[at] = name + "+";
  m.variables.insert(m.variables.begin() + index + 1, name + "-");
  m.c.insert(m.c.begin() + index + 1, -m.c[at]);
  for (Row& r : m.rows) r.a.insert(r.a.begin() + index + 1, -r.a[at]);
}

void applyBounds(Model& m, const std::vector<Bounds>& given) {
  // A fixed variable is a number: it goes into the constant and the
  // right-hand sides, and out of the model.
  std::vector<Bounds> bounds = given;
  // Runs from the last variable down, so an erase moves only columns already dealt with; bounds
  // shrinks alongside so that bounds[k] still belongs to variable k. With x fixed at 2, cost 3 and
  // a row 4 x + y <= 10, the constant gains 6 and the row becomes y <= 2.
  for (std::size_t k = std::min(bounds.size(), m.variables.size()); k-- > 0;) {
    const Bounds& b = bounds[k];
    if (b.lowerInfinite || b.upperInfinite || b.lower != b.upper) continue;
    m.constant += m.c[k] * b.lower;
    m.c.erase(m.c.begin() + static_cast<long>(k));
    m.variables.erase(m.variables.begin() + static_cast<long>(k));
    for (Row& r : m.rows) {
      r.rhs -= r.a[k] * b.lower;
      r.a.erase(r.a.begin() + static_cast<long>(k));
    }
    bounds.erase(bounds.begin() + static_cast<long>(k));
  }
  // Rows next, on the original columns; the splits then carry them along.
  std::vector<int> free;
  const std::size_t n = m.variables.size();
  for (std::size_t k = 0; k < n && k < bounds.size(); ++k) {
    const Bounds& b = bounds[k];
    const std::string& name = m.variables[k];
    if (!b.lowerInfinite && b.lower < 0) {
      throw core::Error("The lower bound " + b.lower.get_str() + " of " + name +
                        " is negative: the tableau needs " + name + " >= 0 or " + name + " free");
    }
    // Only noted here, as a split would shift the later columns away from their bounds. A finite
    // upper bound still gets its row below, which the split turns from x <= 5 into x+ - x- <= 5.
    if (b.lowerInfinite) free.push_back(static_cast<int>(k));
    if (!b.lowerInfinite && b.lower > 0) {
      Row& r = m.addRow(name + " lower bound", Relation::GreaterEqual);
      r.a[k] = 1;
      r.rhs = b.lower;
    }
    if (!b.upperInfinite) {
      Row& r = m.addRow(name + " upper bound", Relation::LessEqual);
      r.a[k] = 1;
      r.rhs = b.upper;
    }
  }
  // From the last, so that the earlier indices stay where they are.
  for (auto k = free.rbegin(); k != free.rend(); ++k) splitFree(m, *k);
}

ParseError::ParseError(int line, int column, const std::string& what)
    : core::Error("Line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what),
      line_(line), column_(column) {}

}  // namespace model
