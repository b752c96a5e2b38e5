/*
 * A table view that adds its own clipboard, Tab, menu and repaint handling to QTableView. Keys
 * arrive in keyPressEvent(), which deals with a few and passes the rest on; pasting and clearing
 * store their texts through the model's setData(), cell by cell. Tab moves in reading order
 * through moveCursor(), and closeEditor() asks the same method whether an edit that ends with Tab
 * should go on or leave the grid. Between two paints, dataChanged() gathers the changed cells in
 * changed_ and changedCells_, which viewportEvent() resets.
 */
#include "window/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <vector>

#include "window/message_box.h"
#include "window/number_input.h"

namespace window {

GridView::GridView(QWidget* parent) : QTableView(parent), menu_(new QMenu(this)) {
  setTextElideMode(Qt::ElideNone);
  // Built once and kept: a screen reader reads a menu rebuilt for every
  // showing as empty from its second showing on.
  QAction* copy = menu_->addAction("Copy", this, &GridView::copySelection);
  copy->setShortcut(QKeySequence::Copy);
  QAction* paste = menu_->addAction("Paste", this, &GridView::paste);
  paste->setShortcut(QKeySequence::Paste);
  // The actions belong to the menu, so this context keeps their keys from firing in the grid,
  // where keyPressEvent() handles them. The menu still shows the keys beside the texts.
  for (QAction* action : {copy, paste}) action->setShortcutContext(Qt::WidgetShortcut);
}

// Tabs part the columns and every row ends in a newline: a 2 x 2 block reads "1\t2\n3\t4\n". With
// nothing selected the clipboard keeps what it had.
void GridView::copySelection() const {
  // A contiguous selection: the range is the selected cells' bounding box.
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return;
  int top = cells[0].row(), bottom = top, left = cells[0].column(), right = left;
  for (const QModelIndex& cell : cells) {
    top = std::min(top, cell.row());
    bottom = std::max(bottom, cell.row());
    left = std::min(left, cell.column());
    right = std::max(right, cell.column());
  }
  QString text;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      if (col > left) text += '\t';
      text += model()->index(row, col).data(Qt::EditRole).toString();
    }
    text += '\n';
  }
  QGuiApplication::clipboard()->setText(text);
}

void GridView::paste() {
  const QModelIndex start = currentIndex();
  if (!start.isValid()) return;
  QString text = QGuiApplication::clipboard()->text();
  text.replace("\r\n", "\n");
  // The newline that ends the last row is no row of its own: left in, it would split off an empty
  // text and blank a cell below the block.
  if (text.endsWith('\n')) text.chop(1);
  std::vector<QStringList> rows;
  for (const QString& line : text.split('\n')) rows.push_back(line.split('\t'));
  // Visits the cells of the block that fall inside the grid, from the current cell on, until visit
  // returns false. Both passes below use it, so what is checked is exactly what is stored;
  // whatever hangs over the edge is dropped unchecked.
  auto eachCell = [&](auto&& visit) {
    for (int k = 0; k < static_cast<int>(rows.size()) && start.row() + k < model()->rowCount(); ++k) {
      for (int m = 0; m < rows[k].size() && start.column() + m < model()->columnCount(); ++m) {
        if (!visit(model()->index(start.row() + k, start.column() + m), rows[k][m])) return false;
      }
    }
    return true;
  };
  // Checked whole first: a refused block stores nothing of it.
  const bool fits = eachCell([&](const QModelIndex& cell, const QString& cellText) {
    if (cellText.size() <= kMaxNumberText) return true;
    showBox(window(), BoxKind::Message, tooLongPasteText(cellName(cell), cellText.size()));
    return false;
  });
  if (!fits) return;
  eachCell([&](const QModelIndex& cell, const QString& cellText) {
    model()->setData(cell, cellText, Qt::EditRole);
    return true;
  });
}

QString GridView::cellName(const QModelIndex& index) const {
  const QString header = model()->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
  const QString column = header.isEmpty() ? QStringLiteral("column %1").arg(index.column() + 1) : header;
  return QStringLiteral("%1, row %2, %3").arg(accessibleName()).arg(index.row() + 1).arg(column);
}

// Cells that are empty already are passed over, so Delete on blank cells writes nothing and sends
// no signal. Otherwise cellsCleared comes once, after the last cell.
void GridView::clearSelectedCells() {
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  bool cleared = false;
  for (const QModelIndex& cell : cells) {
    if (cell.data(Qt::EditRole).toString().isEmpty()) continue;
    model()->setData(cell, QString(), Qt::EditRole);
    cleared = true;
  }
  if (cleared) emit cellsCleared();
}

// The width at which column col shows its texts whole in this grid and in `also`, which may be
// null. This grid's header counts even while hidden, the other's just while visible. The result is
// 0 if there is no text or no such column.
int GridView::textWidth(int col, const GridView* also) const {
  // The style's item width: the text and its margins either side, and the
  // grid line.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
  int widest = 0;
  for (const GridView* grid : {this, also}) {
    if (!grid || !grid->model() || col >= grid->model()->columnCount()) continue;
    const QFontMetrics metrics(grid->font());
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QString text = grid->model()->index(row, col).data(Qt::DisplayRole).toString();
      if (!text.isEmpty()) widest = std::max(widest, metrics.horizontalAdvance(text) + margins);
    }
    if (grid->horizontalHeader()->isVisible() || grid == this) {
      const QString header = grid->model()->headerData(col, Qt::Horizontal).toString();
      if (!header.isEmpty()) widest = std::max(widest, grid->horizontalHeader()->fontMetrics().horizontalAdvance(header) + margins);
    }
  }
  return widest;
}

void GridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();  // its selected cells fill again
}

void GridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void GridView::setEdgeMargins(int right, int bottom) {
  if (right == rightMargin_ && bottom == bottomMargin_) return;
  rightMargin_ = right;
  bottomMargin_ = bottom;
  applyMargins();
}

void GridView::updateGeometries() {
  // The table view sets the margins for its headers; the edges are ours.
  QTableView::updateGeometries();
  applyMargins();
}

// Left and top go back as they are, since they make room for the headers. Setting margins lays the
// view out again, which can lead back to updateGeometries(); the comparison ends that circle.
void GridView::applyMargins() {
  const QMargins now = viewportMargins();
  if (now.right() != rightMargin_ || now.bottom() != bottomMargin_) {
    setViewportMargins(now.left(), now.top(), rightMargin_, bottomMargin_);
  }
}

void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  QTableView::dataChanged(topLeft, bottomRight, roles);  // repaints the cell, or the whole view for a range
  if (topLeft != bottomRight || !isVisible()) return;
  // Up to this many cells are repainted each on its own.
  constexpr int kSeparateCells = 8;
  const QRect cell = visualRect(topLeft);
  if (cell.isEmpty()) return;
  changed_ |= cell;
  // The first eight cells are left to the base class. The ninth asks for the bounding rectangle of
  // all nine, which swallows their separate pieces, and later ones extend it until the next paint.
  if (++changedCells_ > kSeparateCells) viewport()->update(changed_);  // holds the pieces: one rectangle
}

bool GridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Paint) {
    changed_ = QRect();
    changedCells_ = 0;
  }
  return QTableView::viewportEvent(event);
}

void GridView::leave(bool next) {
  // QWidget's own rule: the item view's would move within the grid.
  QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action != MoveNext && action != MovePrevious) return QTableView::moveCursor(action, modifiers);
  // Reading order, without wrapping round: past either end there is no
  // next cell, and Tab leaves the grid.
  const int rows = model() ? model()->rowCount() : 0;
  const int cols = model() ? model()->columnCount() : 0;
  const QModelIndex current = currentIndex();
  if (rows == 0 || cols == 0) return {};
  // With no current cell, Tab starts at the first and Shift+Tab at the last.
  const int from = current.isValid() ? current.row() * cols + current.column() : action == MoveNext ? -1 : rows * cols;
  // In a grid of 3 x 4, cell (1, 3) is number 7, so the next is 8, at (2, 0). From (2, 3), number
  // 11, the step to 12 gives no cell. Without a current cell the steps land on 0 and 11.
  const int at = from + (action == MoveNext ? 1 : -1);
  if (at < 0 || at >= rows * cols) return {};
  return model()->index(at / cols, at % cols);
}

void GridView::keyPressEvent(QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (tab && (event->modifiers() & Qt::ControlModifier)) {
    // Shift with Tab can arrive as Key_Backtab or as Key_Tab with the modifier; both go backwards.
    // LiveEditDelegate sends Ctrl+Tab here too, after closing its editor.
    leave(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    paste();
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    clearSelectedCells();
    return;
  }
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    // The reason Keyboard makes contextMenuEvent() place the menu at the current cell's lower left
    // corner, whatever point is passed here.
    const QPoint at = visualRect(currentIndex()).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
    contextMenuEvent(&menuEvent);
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
  QPoint at = event->pos();
  if (event->reason() != QContextMenuEvent::Mouse) {
    const QRect cell = visualRect(currentIndex());
    at = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
  }
  menu_->exec(viewport()->mapToGlobal(at));
  event->accept();
}

// At either end of the grid there is no cell to edit next. The editor is then closed without a
// hint, and before leave(), so that the focus moves on from the grid and not from the field inside
// it.
void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool forward = hint == QAbstractItemDelegate::EditNextItem;
  if ((forward || hint == QAbstractItemDelegate::EditPreviousItem) &&
      !moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    leave(forward);
    return;
  }
  QTableView::closeEditor(editor, hint);
}

}  // namespace window
