#include "teach/sheet_problem.h"

#include <cstdint>
#include <utility>

#include "core/error.h"
#include "number_text/number_text.h"
#include "tableau/exact_simplex.h"
#include "teach/check_tableau.h"

namespace teach {
namespace {

// The basis typed under "Báza", stored in 8 bits as the build stores it;
// nothing when a cell is empty or not a whole number.
std::optional<std::vector<int>> typedBasis(const sheet::Sheet& sheet, int numR) {
  std::vector<int> basis(numR + 1, 0);
  for (int i = 1; i <= numR; ++i) {
    const std::string& text = sheet.StringGrid2.cell(0, i);
    if (text.empty()) return std::nullopt;
    const std::optional<std::int32_t> k = number_text::tryTextToInt(text);
    if (!k) return std::nullopt;
    basis[i] = static_cast<std::int8_t>(*k);
  }
  return basis;
}

// How many of the compared cells differ from `want` (Check tableau's rule).
int differingCells(const tableau::ExactTableau& want, const sheet::Sheet& sheet,
                   std::string_view separator) {
  const int last = want.rhs();
  int differing = 0;
  auto compare = [&](const std::string& typed, const lp::Rational& entry) {
    if (!typedCellIsRight(typed, entry, separator)) ++differing;
  };
  for (int i = 1; i <= want.numR; ++i) {
    for (int j = 1; j <= want.numS; ++j) compare(sheet.StringGrid1.cell(j, i), want.m[i][j]);
    compare(sheet.StringGrid4.cell(0, i), want.m[i][last]);
  }
  for (int j = 1; j <= want.numS; ++j) compare(sheet.StringGrid3.cell(j, 0), want.m[0][j]);
  compare(sheet.Edit1.text(), want.m[0][last]);
  return differing;
}

// The row in which two bases differ, when they differ in exactly one.
int onlyDifferingRow(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return 0;
  int row = 0;
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (row != 0) return 0;
    row = static_cast<int>(i);
  }
  return row;
}

// The path to `typed`, a tableau of the kept problem that the user typed:
// one pivot on from the path's last tableau where that pivot gives it.
Path pathTo(const Path& path, tableau::ExactTableau typed) {
  if (path) {
    const tableau::ExactTableau& last = path->tableau;
    const int row = onlyDifferingRow(last.basis, typed.basis);
    const int col = row == 0 ? 0 : typed.basis[row];
    if (col >= 1 && col <= last.numS && last.m[row][col] != 0) {
      tableau::ExactTableau pivoted = last;
      tableau::pivot(pivoted, row, col);
      if (pivoted == typed) {
        lp::Step step;
        step.kind = lp::StepKind::User;
        step.row = row;
        step.col = col;
        step.entering = col;
        step.leaving = last.basis[row];
        return extend(path, step, std::move(typed));
      }
    }
  }
  return startPath(std::move(typed));
}

}  // namespace

Path startPath(tableau::ExactTableau first) {
  auto node = std::make_shared<PathNode>();
  node->tableau = std::move(first);
  return node;
}

Path extend(const Path& path, const lp::Step& step, tableau::ExactTableau after) {
  if (!path) return startPath(std::move(after));
  auto node = std::make_shared<PathNode>();
  node->before = path;
  node->step = step;
  node->tableau = std::move(after);
  node->length = path->length + 1;
  return node;
}

tableau::WorkedSolution workedSoFar(const lp::Program& program, const Path& path) {
  tableau::WorkedSolution ws;
  ws.program = program;
  if (!path) return ws;
  ws.tableaux.resize(static_cast<std::size_t>(path->length));
  ws.steps.resize(static_cast<std::size_t>(path->length - 1));
  std::size_t k = ws.tableaux.size();
  for (const PathNode* node = path.get(); node; node = node->before.get()) {
    ws.tableaux[--k] = node->tableau;
    if (node->before) ws.steps[k - 1] = node->step;
  }
  return ws;
}

void SheetProblem::loaded(lp::Program p) {
  kept = std::make_shared<const lp::Program>(std::move(p));
  path.reset();
  typedSince = false;
}

void SheetProblem::built(lp::Program p, tableau::ExactTableau start) {
  kept = std::make_shared<const lp::Program>(std::move(p));
  path = startPath(std::move(start));
  typedSince = false;
}

void SheetProblem::stepped(const lp::Step& step, tableau::ExactTableau after) {
  path = extend(path, step, std::move(after));
  typedSince = false;
}

const tableau::ExactTableau* TableauCache::find(const lp::Program* of,
                                                const std::vector<int>& basis) const {
  return tableau_ && of == of_ && basis == basis_ ? &*tableau_ : nullptr;
}

void TableauCache::keep(const lp::Program* of, std::vector<int> basis, tableau::ExactTableau t) {
  of_ = of;
  basis_ = std::move(basis);
  tableau_ = std::move(t);
}

Reading readSheet(const SheetProblem& problem, const sheet::Sheet& sheet,
                  std::string_view separator, TableauCache* cache) {
  Reading reading;
  if (!problem.kept) return reading;
  if (!problem.typedSince) {
    reading.holds = problem.path ? SheetHolds::Tableau : SheetHolds::KeptProblem;
    reading.path = problem.path;
    return reading;
  }
  const lp::Program& kept = *problem.kept;
  if (sheet.UpDownR.positionToRead() != kept.numR || sheet.UpDownS.positionToRead() != kept.numS ||
      (sheet.RadioGroup1.itemIndex() == 1) != kept.maximise) {
    return reading;
  }
  const std::optional<std::vector<int>> basis = typedBasis(sheet, kept.numR);
  if (!basis) return reading;

  // The tableau last shown, as it was shown: before its canonical steps a
  // starting tableau is not the canonical one of its basis.
  if (problem.path && problem.path->tableau.basis == *basis &&
      differingCells(problem.path->tableau, sheet, separator) == 0) {
    reading.holds = SheetHolds::Tableau;
    reading.path = problem.path;
    return reading;
  }
  const tableau::ExactTableau* want = cache ? cache->find(problem.kept.get(), *basis) : nullptr;
  std::optional<tableau::ExactTableau> formed;
  if (!want) {
    try {
      formed = tableauInBasis(tableau::startingTableau(kept), *basis);
    } catch (const core::Error&) {
      return reading;  // not a basis of the kept problem
    }
    want = &*formed;
  }
  reading.differing = differingCells(*want, sheet, separator);
  if (reading.differing == 0) {
    reading.holds = SheetHolds::Tableau;
    reading.path = pathTo(problem.path, *want);
  }
  if (formed && cache) cache->keep(problem.kept.get(), *basis, std::move(*formed));
  return reading;
}

std::optional<lp::Program> programToSave(const Reading& reading, const SheetProblem& problem) {
  if (reading.holds == SheetHolds::NewProblem || !problem.kept) return std::nullopt;
  return *problem.kept;
}

void Button3Click(SheetProblem& problem, tableau::Tableau& t, sheet::Sheet& sheet,
                  core::UserDialogs& dialogs, std::string_view separator,
                  const tableau::SolveHooks& hooks, TableauCache* cache) {
  const Reading reading = readSheet(problem, sheet, separator, cache);
  const bool goesOn = reading.holds == SheetHolds::Tableau;
  SheetProblem next = problem;
  bool started = false;
  // The solve's own record, to see its starting tableau and to be put
  // after the path that led to it.
  tableau::WorkedSolution record;
  tableau::SolveHooks mine = hooks;
  mine.record = &record;
  mine.onStep = [&](const lp::Step& step, const tableau::Tableau& now) {
    if (!started) {
      started = true;
      if (!goesOn) next.built(t.program, record.tableaux.front());
    }
    next.stepped(step, now.exact);
    problem = next;
    if (hooks.onStep) hooks.onStep(step, now);
  };
  if (goesOn) {
    next.path = reading.path;
    next.typedSince = false;
    t.program = *problem.kept;
    tableau::Button3ClickFrom(t, reading.path->tableau, sheet, dialogs, separator, mine);
  } else {
    tableau::Button3Click(t, sheet, dialogs, separator, mine);
    if (t.inputError) return;
  }
  if (!started) {
    // No step: the sheet shows the tableau the solve started from.
    if (!goesOn) next.built(t.program, record.tableaux.front());
    problem = next;
  }
  if (hooks.record) {
    // The path before the tableau the solve started from, then the solve.
    tableau::WorkedSolution whole = workedSoFar(*problem.kept, goesOn ? reading.path : Path());
    if (whole.tableaux.empty()) whole.tableaux.push_back(record.tableaux.front());
    whole.steps.insert(whole.steps.end(), record.steps.begin(), record.steps.end());
    whole.tableaux.insert(whole.tableaux.end(), record.tableaux.begin() + 1, record.tableaux.end());
    whole.outcome = record.outcome;
    *hooks.record = std::move(whole);
  }
}

}  // namespace teach
