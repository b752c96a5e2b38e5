/*
 * Builds the tableau's starting program from a model: right-hand sides are made non-negative, then
 * slack, surplus and artificial columns are added so that each row has a column of its own to
 * start the basis with. The row and column limits are checked before the matrix is allocated. A
 * second function strips the artificial columns from a copy of such a program and leaves its basis
 * empty.
 */
#include "model/standard_form.h"

namespace model {

StandardForm standardForm(const Model& m) {
  const int rows = static_cast<int>(m.rows.size());
  if (rows == 0) throw core::Error("The model has no constraint");
  if (rows > kMaxRows) {
    throw core::Error("The model has " + std::to_string(rows) + " constraints; the sheet holds at most " +
                      std::to_string(kMaxRows));
  }
  // Step 1: every right-hand side made non-negative.
  std::vector<Row> flippedRows = m.rows;
  StandardForm form;
  // Negating both sides turns an inequality round: -x - y <= -3 becomes x + y >= 3, while an
  // equation stays one. flipped and rowLabels get one entry per row, in row order.
  for (Row& r : flippedRows) {
    const bool flip = r.rhs < 0;
    form.flipped.push_back(flip);
    form.rowLabels.push_back(r.label);
    if (!flip) continue;
    r.rhs = -r.rhs;
    for (auto& a : r.a) a = -a;
    if (r.relation != Relation::Equal) {
      r.relation = r.relation == Relation::LessEqual ? Relation::GreaterEqual : Relation::LessEqual;
    }
  }
  const int n = static_cast<int>(m.variables.size());
  int slackColumns = 0;
  int artificials = 0;
  // Counted after the flips, since they change what a row needs: <= takes a slack, >= a surplus
  // and an artificial, = an artificial alone.
  for (const Row& r : flippedRows) {
    if (r.relation != Relation::Equal) ++slackColumns;
    if (r.relation != Relation::LessEqual) ++artificials;
  }
  const int columns = n + slackColumns + artificials;
  if (columns > kMaxColumns) {
    throw core::Error("The standard form needs " + std::to_string(columns) + " columns (" + std::to_string(n) +
                      " variables, " + std::to_string(slackColumns) + " slacks and surpluses, " +
                      std::to_string(artificials) + " artificials); the sheet holds at most " +
                      std::to_string(kMaxColumns));
  }
  lp::Program& p = form.program;
  p.maximise = m.maximise;
  p.numR = rows;
  p.numS = columns;
  p.c.assign(static_cast<std::size_t>(columns), 0);
  for (int j = 0; j < n; ++j) p.c[static_cast<std::size_t>(j)] = m.c[static_cast<std::size_t>(j)];
  p.v = -m.constant;  // z = c.x - v
  p.A.assign(static_cast<std::size_t>(rows), std::vector<lp::Rational>(static_cast<std::size_t>(columns)));
  p.names = m.variables;
  p.names.resize(static_cast<std::size_t>(columns));
  int slack = 0;
  int surplus = 0;
  int artificial = 0;
  // The columns run variables, then slacks and surpluses in row order, then artificials. Two
  // variables x1, x2 with rows <=, >=, = give x1 x2 s1 e1 a1 a2, basis 3 5 6 and artificials 5 6.
  int nextSlackColumn = n;                 // 0-based
  int nextArtificial = n + slackColumns;   // 0-based
  for (int i = 0; i < rows; ++i) {
    const Row& r = flippedRows[static_cast<std::size_t>(i)];
    auto& row = p.A[static_cast<std::size_t>(i)];
    for (int j = 0; j < n && j < static_cast<int>(r.a.size()); ++j) row[static_cast<std::size_t>(j)] = r.a[static_cast<std::size_t>(j)];
    p.b.push_back(r.rhs);
    if (r.relation == Relation::LessEqual) {
      row[static_cast<std::size_t>(nextSlackColumn)] = 1;
      p.names[static_cast<std::size_t>(nextSlackColumn)] = "s" + std::to_string(++slack);
      // The increment moves on to the next free column and at the same time yields this one's
      // 1-based number, which is what basis holds.
      p.basis.push_back(++nextSlackColumn);
      continue;
    }
    if (r.relation == Relation::GreaterEqual) {
      row[static_cast<std::size_t>(nextSlackColumn)] = -1;
      p.names[static_cast<std::size_t>(nextSlackColumn)] = "e" + std::to_string(++surplus);
      ++nextSlackColumn;
    }
    row[static_cast<std::size_t>(nextArtificial)] = 1;
    p.names[static_cast<std::size_t>(nextArtificial)] = "a" + std::to_string(++artificial);
    p.basis.push_back(++nextArtificial);
    p.artificials.push_back(nextArtificial);
  }
  return form;
}

lp::Program withoutArtificials(const lp::Program& p) {
  lp::Program out = p;
  out.artificials.clear();
  out.basis.clear();
  // Goes from the last: standardForm lists the artificials in ascending order, so each erase
  // leaves the columns still to be removed in their places.
  for (auto a = p.artificials.rbegin(); a != p.artificials.rend(); ++a) {
    const auto at = static_cast<long>(*a - 1);
    out.c.erase(out.c.begin() + at);
    for (auto& row : out.A) row.erase(row.begin() + at);
    if (!out.names.empty()) out.names.erase(out.names.begin() + at);
    --out.numS;
  }
  return out;
}

}  // namespace model
