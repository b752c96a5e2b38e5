/*
 * Keeps the texts in a map sorted by row, then column, which resizing never touches. The listener
 * hears of a cell after its text has changed, but of a new count both before and after.
 */
#include "sheet/text_grid.h"

#include "core/error.h"

namespace sheet {
namespace {

void checkIndex(int index) {
  if (index < 0) throw core::Error("List index out of bounds (" + std::to_string(index) + ")");
}

// cell() returns a reference, so a missing cell needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

void TextGrid::setRowCount(int count) {
  if (count == rows_) return;
  if (listener_) listener_->rowCountAboutToChange(rows_, count);
  rows_ = count;
  if (listener_) listener_->rowCountChanged();
}

void TextGrid::setColCount(int count) {
  if (count == cols_) return;
  if (listener_) listener_->colCountAboutToChange(cols_, count);
  cols_ = count;
  if (listener_) listener_->colCountChanged();
}

const std::string& TextGrid::cell(int col, int row) const {
  checkIndex(col);
  checkIndex(row);
  const auto it = cells_.find({row, col});
  return it == cells_.end() ? kEmpty : it->second;
}

void TextGrid::setCell(int col, int row, std::string text) {
  checkIndex(col);
  checkIndex(row);
  if (text.empty()) {
    if (cells_.erase({row, col}) == 0) return;
  } else {
    // A new key starts out empty and so differs from `text`, which is non-empty here.
    auto& stored = cells_[{row, col}];
    if (stored == text) return;
    stored = std::move(text);
  }
  if (listener_) listener_->cellChanged(col, row);
}

void TextGrid::blankRow(int row) {
  checkIndex(row);
  // The row's cells are adjacent in the map, so the walk ends at the first other row.
  auto it = cells_.lower_bound({row, 0});
  while (it != cells_.end() && it->first.first == row) {
    const int col = it->first.second;
    it = cells_.erase(it);
    if (listener_) listener_->cellChanged(col, row);
  }
}

void TextGrid::blankColumn(int col) {
  for (int row = 0; row < rows_; ++row) setCell(col, row, {});
}

}  // namespace sheet
