// The table view of one sheet grid, with the keyboard and clipboard of a
// spreadsheet's text grid.
//
// - Tab moves from cell to cell in reading order and leaves the grid after its
//   last cell; Shift+Tab leaves it before its first. Ctrl+Tab and
//   Ctrl+Shift+Tab always leave, also from an open cell editor.
// - A click on a cell makes it current at once: a key typed right after it
//   starts editing with that key, however soon it comes.
// - Ctrl+C copies the selected range as tab-separated lines; Ctrl+V pastes
//   such a block from the current cell, cut to the grid's present size, each
//   cell stored as if typed; a block with a cell too long for a number is
//   refused whole, with a message. Delete empties the selected cells.
// - One context menu, built once, opened by the right mouse button, the menu
//   key and Shift+F10; it starts with "Copy" and "Paste", and more actions can
//   be added to it.
// - Cell texts are clipped at the cell's edge, with no ellipsis.
// - Cells changed one by one (a step rewrites most of a tableau) are
//   repainted at once: beyond a few, as the one rectangle that holds them,
//   since painting a region of many small pieces clips every cell's drawing
//   to all of them.
#pragma once

#include <QTableView>

class QMenu;

namespace window {

class GridView : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(QWidget* parent);

  // The grid's context menu: the same object every time it opens.
  [[nodiscard]] QMenu* menu() const { return menu_; }

  // Copies the selected range: its rows as lines ending in "\n", their cells
  // separated by tabs.
  void copySelection() const;
  // Pastes the clipboard's block with its top left at the current cell; what
  // lies beyond the grid's last row or column is dropped. A block with a
  // cell longer than a number may be (kMaxNumberText) is refused whole, with
  // a message that names the first such cell.
  void paste();

  // A cell as a message names it, by the grid's accessible name, its row
  // and its column header (or number): "Constraint coefficients, row 2, x3".
  [[nodiscard]] QString cellName(const QModelIndex& index) const;

  // Moves the focus to the next (or previous) control after the grid.
  void leave(bool next);

  // Empties the selected cells, each as if typed empty, then says so
  // (Delete): one change of the sheet.
  void clearSelectedCells();

  // The width column `col` needs for its widest text (the header's too),
  // `also` being another grid whose column `col` shares the width.
  [[nodiscard]] int textWidth(int col, const GridView* also = nullptr) const;

  // Empty space at the right and bottom edges inside the frame, so that the
  // part showing cells can be made as large as another grid's.
  void setEdgeMargins(int right, int bottom);
  [[nodiscard]] int rightMargin() const { return rightMargin_; }
  [[nodiscard]] int bottomMargin() const { return bottomMargin_; }

  using QTableView::sizeHintForColumn;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void updateGeometries() override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  bool viewportEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 signals:
  // Delete emptied the selected cells.
  void cellsCleared();

 private:
  void applyMargins();

  QMenu* menu_;
  QRect changed_;  // holds the cells changed since the last paint
  int changedCells_ = 0;
  int rightMargin_ = 0;
  int bottomMargin_ = 0;
};

}  // namespace window
