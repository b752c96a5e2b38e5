// Snapshots of the whole sheet, for undo and redo.
//
// A SheetState is a plain value holding everything the user sees of the
// sheet: every stored cell of the four grids (hidden ones too) with the
// grids' sizes, the spinners' positions and box texts, the type, the value
// box and the solution list. `capture` takes one, `restore` puts one back, so
// that restore(s, capture(s)) changes nothing and, after any change,
// restore(s, before) gives back a sheet whose capture equals `before`.
// An undo entry holds the sheet before and after its change, beside what
// the window keeps of the problem (sheet_problem.h).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/user_dialogs.h"
#include "sheet/sheet.h"
#include "tableau/exact_tableau.h"
#include "tableau/tableau.h"

namespace teach {

struct GridState {
  int cols = 0;
  int rows = 0;
  std::map<std::pair<int, int>, std::string> cells;  // (row, col) -> text, as stored
  friend bool operator==(const GridState&, const GridState&) = default;
};

struct SpinnerState {
  int position = 0;     // the position last stored
  std::string boxText;  // the attached box, possibly typed into since
  friend bool operator==(const SpinnerState&, const SpinnerState&) = default;
};

struct SheetState {
  GridState StringGrid1;
  GridState StringGrid2;
  GridState StringGrid3;
  GridState StringGrid4;
  std::string Edit1;
  int RadioGroup1 = -1;
  SpinnerState UpDownR;
  SpinnerState UpDownS;
  std::vector<std::string> Memo1;
  friend bool operator==(const SheetState&, const SheetState&) = default;
};

// The whole sheet as a value. Reads only: a number typed into a spinner's box
// is kept as box text, not taken as the position.
[[nodiscard]] SheetState capture(const sheet::Sheet& sheet);

// Makes the sheet equal to `state`. Only what differs is written, so the
// listeners hear of exactly the cells and controls that change.
void restore(sheet::Sheet& sheet, const SheetState& state);

// The starting tableau that "Simplex method" builds from the sheet
// (tableau::initialMatrix, with `pricing` for the steps that follow), built
// on a copy so that the sheet and its views see no change. Nothing when the
// build was abandoned for an empty basis cell (its message has then been
// shown through `dialogs`); a bad number throws the build's error.
[[nodiscard]] std::optional<tableau::Tableau> buildOnCopy(
    const sheet::Sheet& sheet, core::UserDialogs& dialogs, std::string_view separator,
    tableau::Pricing pricing = tableau::Pricing::SteepestEdge);

}  // namespace teach
