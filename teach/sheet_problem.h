// The problem the sheet belongs to, and whether the sheet holds a tableau of
// it.
//
// The grids show a problem (after a load, or as the user typed it) or a
// tableau (after a build, a step, a pivot). Read as a problem, a tableau is
// another problem: its objective row holds reduced costs and its value box
// the objective value, not the costs and the constant. So the window keeps,
// beside the sheet, the problem the sheet came from (`SheetProblem::kept`)
// and the tableaux the tool showed of it on the way (`SheetProblem::path`),
// and every command asks `readSheet` what the sheet holds now:
//
//  - the kept problem's tableau: nothing typed since the tool showed the last
//    tableau of the path; or, typed since, every cell of the four grids and
//    the value box right by Check tableau's rule (typedCellIsRight, so
//    "0.33" counts for 1/3) for the exact tableau of the kept problem in the
//    basis the basis grid holds. "Simplex method" and "Pivot here" then go on
//    from that exact tableau, never from the typed decimals, and "Save input"
//    writes the kept problem as it was given;
//  - the kept problem itself: a sheet just loaded, nothing typed since;
//  - otherwise a new problem, read from the sheet as the build reads it
//    (tableau::initialMatrix); it becomes the kept problem when it is built.
//
// The path is a persistent list: every point of the undo history shares the
// tableaux before its own, so a long session costs one tableau a step. Its
// first node is where the worked solution of a solve that goes on from the
// sheet begins: the starting tableau of a build, or a tableau the user typed.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/user_dialogs.h"
#include "lp/program.h"
#include "sheet/sheet.h"
#include "tableau/exact_tableau.h"
#include "tableau/simplex.h"
#include "tableau/tableau.h"
#include "tableau/solve_record.h"

namespace teach {

// One tableau the tool showed, and the step that led to it from the node
// before (none for the first).
struct PathNode {
  std::shared_ptr<const PathNode> before;
  lp::Step step;  // meaningful when `before` is set
  tableau::ExactTableau tableau;
  int length = 1;  // tableaux from the first to this one
};
using Path = std::shared_ptr<const PathNode>;

// A path of one tableau.
[[nodiscard]] Path startPath(tableau::ExactTableau first);
// `path` and then `after`, reached from its last tableau by `step`.
[[nodiscard]] Path extend(const Path& path, const lp::Step& step, tableau::ExactTableau after);
// The path as the start of a worked solution of `program`: its tableaux and
// steps in order; the outcome is left as it is.
[[nodiscard]] tableau::WorkedSolution workedSoFar(const lp::Program& program, const Path& path);

// What the window keeps beside the sheet.
struct SheetProblem {
  std::shared_ptr<const lp::Program> kept;  // nothing before the first load or build
  Path path;              // the tableaux shown of `kept`; none after a load
  bool typedSince = false;  // the sheet was typed into since the tool last wrote it

  // A load showed `p` in the grids as a problem.
  void loaded(lp::Program p);
  // A build read `p` from the sheet and showed its starting tableau `start`.
  void built(lp::Program p, tableau::ExactTableau start);
  // The tool showed `after`, reached by `step` from the path's last tableau.
  void stepped(const lp::Step& step, tableau::ExactTableau after);
  // The user typed into the sheet (a cell, the value box, a size or the type).
  void typed() { typedSince = true; }
  friend bool operator==(const SheetProblem&, const SheetProblem&) = default;
};

// Keeps the last tableau formed by readSheet for a basis, so that reading
// the sheet at every keystroke does not pivot the kept problem anew.
class TableauCache {
 public:
  [[nodiscard]] const tableau::ExactTableau* find(const lp::Program* of, const std::vector<int>& basis) const;
  void keep(const lp::Program* of, std::vector<int> basis, tableau::ExactTableau t);

 private:
  const lp::Program* of_ = nullptr;
  std::vector<int> basis_;
  std::optional<tableau::ExactTableau> tableau_;
};

enum class SheetHolds {
  Tableau,      // a tableau of the kept problem: `path` ends with it
  KeptProblem,  // the kept problem as it was loaded
  NewProblem,   // anything else
};

struct Reading {
  SheetHolds holds = SheetHolds::NewProblem;
  // Tableau: the path to the tableau the sheet holds. It is the kept path
  // when that ends with it; a pivot further when the typed tableau is one
  // pivot from the path's last (recorded as the user's step); else a new path
  // from the typed tableau.
  Path path;
  // NewProblem: how many cells differ from the kept problem's tableau in the
  // typed basis; -1 when there was none to compare with (no kept problem,
  // another size or type, a basis cell that is empty, not a whole number or
  // not a basis of the kept problem).
  int differing = -1;
};

// What the sheet holds (see above). Reads only; throws nothing.
[[nodiscard]] Reading readSheet(const SheetProblem& problem, const sheet::Sheet& sheet,
                                std::string_view separator, TableauCache* cache = nullptr);

// The program "Save input" writes: the kept problem while the sheet holds it
// or a tableau of it; nothing when the sheet is a new problem, to be read
// from the sheet as it stands.
[[nodiscard]] std::optional<lp::Program> programToSave(const Reading& reading, const SheetProblem& problem);

// "Simplex method" with what the window keeps: from the tableau the sheet
// holds (tableau::Button3ClickFrom, the kept problem as its program) or, for
// a new problem, from the sheet (tableau::Button3Click). `problem` follows
// the solve: the kept problem (the one built, for a new problem) and a path
// one node longer at each step, updated before hooks.onStep hears of the
// step. hooks.record, when set, gets the whole worked solution: the kept
// problem, the path that led to the tableau the solve started from, then the
// solve's own steps. An abandoned build leaves `problem` as it was. A bad
// number throws the build's error.
void Button3Click(SheetProblem& problem, tableau::Tableau& t, sheet::Sheet& sheet,
                  core::UserDialogs& dialogs, std::string_view separator,
                  const tableau::SolveHooks& hooks, TableauCache* cache = nullptr);

}  // namespace teach
