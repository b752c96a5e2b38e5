// The problem sheet: the grids and boxes in which a linear program is entered
// and in which the tableau is shown, and the operations that size and clear it.
//
//   StringGrid1  columns 0 ... numS, rows 0 ... numR: header "x<k>" in row 0,
//                "0" in column 0, coefficient of xj in constraint i at (j, i)
//   StringGrid2  one column: "Báza" in row 0, the basic variable's index of
//                constraint i in row i
//   StringGrid3  one row: "1" at column 0, the objective coefficient of xj at j
//   StringGrid4  one column: "b" in row 0, the right-hand side of row i
//   Edit1        the objective value
//   RadioGroup1  0 "min", 1 "max"
//   UpDownR/pocR numR, 2 ... 20;  UpDownS/PocS numS, 2 ... 20
//   Memo1        the solution list
#pragma once

#include <cstdint>

#include "core/error.h"
#include "sheet/controls.h"
#include "sheet/text_grid.h"

namespace sheet {

inline constexpr int kMinSize = 2;
inline constexpr int kMaxSize = 20;

struct Sheet {
  TextGrid StringGrid1{kMinSize + 1, kMinSize + 1};
  TextGrid StringGrid2{1, kMinSize + 1};
  TextGrid StringGrid3{kMinSize + 1, 1};
  TextGrid StringGrid4{1, kMinSize + 1};
  LineEdit Edit1;
  Choice RadioGroup1{{"min", "max"}};
  Spinner UpDownR{kMinSize, kMaxSize, kMinSize};
  Spinner UpDownS{kMinSize, kMaxSize, kMinSize};
  TextList Memo1;
};

// One entry of the sheet: a grid cell (grid coordinates, header row
// included) or the value box.
struct Entry {
  enum class Control { StringGrid1, StringGrid2, StringGrid3, StringGrid4, Edit1 };
  Control control = Control::Edit1;
  int col = 0;
  int row = 0;
};

// A failure to convert the text of one entry: the conversion's own message,
// and the entry, so that the window can point at it.
class EntryError : public core::Error {
 public:
  EntryError(const core::Error& error, Entry entry) : core::Error(error.message()), entry_(entry) {}
  [[nodiscard]] const Entry& entry() const { return entry_; }

 private:
  Entry entry_;
};

// Sets the problem size shown by the sheet: the spinners take the arguments
// (clamped to 2 ... 20) and the grids follow the positions read back.
//   ChangeMatrix(s, 1, 25) -> spinners 2 and 20; grids of 3 rows, 21 columns
void ChangeMatrix(Sheet& sheet, std::uint8_t rows, std::uint8_t cols);

// The start state: 5 x 5, "min", Edit1 empty, objective cell (0, 0) "1",
// headers "x0" ... "x20", "Báza", "b", zeros in column 0 of StringGrid1.
void FormCreate(Sheet& sheet);

// Clears every entry up to the spinners' upper limits (hidden ones too), the
// value box and the solution list; keeps the headers, the objective cell
// (0, 0), the type and the size.
void Button4Click(Sheet& sheet);

// A copy of the sheet that tells no view of its changes: for work on the
// sheet's texts away from the views (on another thread, or a trial build).
[[nodiscard]] Sheet detachedCopy(const Sheet& sheet);

// Writes into `to` every cell text of the four grids, and the value box,
// that `from` holds differently; `to` keeps its sizes, listeners and list.
// What a build on a detached copy wrote reaches the sheet so.
void copyCellTexts(const Sheet& from, Sheet& to);

}  // namespace sheet
