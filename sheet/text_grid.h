// A grid of cell texts, the model behind each of the sheet's string grids.
//
// Cells are addressed (column, row) from 0. The grid keeps the text of every
// cell ever written, also outside its current row and column counts:
// shrinking hides cells without erasing them, and growing shows the old texts
// again. Reading a cell that was never written gives the empty text, at any
// address; a negative address is an index error, as in a list.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace sheet {

// Told about every change, so that a view can follow the model.
class GridListener {
 public:
  virtual ~GridListener() = default;
  virtual void cellChanged(int col, int row) = 0;
  virtual void rowCountAboutToChange(int oldCount, int newCount) = 0;
  virtual void rowCountChanged() = 0;
  virtual void colCountAboutToChange(int oldCount, int newCount) = 0;
  virtual void colCountChanged() = 0;
};

class TextGrid {
 public:
  TextGrid(int colCount, int rowCount) : cols_(colCount), rows_(rowCount) {}

  [[nodiscard]] int rowCount() const { return rows_; }
  [[nodiscard]] int colCount() const { return cols_; }
  void setRowCount(int count);
  void setColCount(int count);

  // The text of cell (col, row); throws core::Error
  // "List index out of bounds (<index>)" for a negative column or row.
  [[nodiscard]] const std::string& cell(int col, int row) const;
  void setCell(int col, int row, std::string text);

  // Blanks every stored cell of the row, also those beyond the column count.
  void blankRow(int row);
  // Blanks the column's cells in rows 0 ... rowCount() - 1.
  void blankColumn(int col);

  // Every stored cell, hidden ones too, keyed (row, col); a cell whose text is
  // empty is never stored. Lets a snapshot of the grid be taken and restored.
  [[nodiscard]] const std::map<std::pair<int, int>, std::string>& storedCells() const {
    return cells_;
  }

  // At most one listener; nullptr detaches it.
  void setListener(GridListener* listener) { listener_ = listener; }

 private:
  std::map<std::pair<int, int>, std::string> cells_;  // (row, col) -> text
  int cols_;
  int rows_;
  GridListener* listener_ = nullptr;
};

}  // namespace sheet
