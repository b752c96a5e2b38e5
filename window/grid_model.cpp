#include "window/grid_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace window {

GridModel::GridModel(sheet::TextGrid& grid, bool fixedHeaderRow, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), fixedHeaderRow_(fixedHeaderRow) {
  grid_.setListener(this);
}

GridModel::~GridModel() { grid_.setListener(nullptr); }

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, grid_.rowCount() - firstRow());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.colCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + firstRow();
  if (role == kMarkRole) return static_cast<int>(mark(index.column(), row));
  if (role == Qt::AccessibleDescriptionRole) {
    const auto found = marks_.find({index.column(), row});
    return found == marks_.end() ? QVariant() : QVariant(found->second.second);
  }
  // The tooltip shows the whole text of a cell too narrow for it.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  return QString::fromStdString(grid_.cell(index.column(), row));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  grid_.setCell(index.column(), index.row() + firstRow(), value.toString().toStdString());
  emit edited();
  return true;
}

void GridModel::setMark(int col, int row, Mark mark, const QString& description) {
  if (mark == Mark::None) {
    marks_.erase({col, row});
  } else {
    marks_[{col, row}] = {mark, description};
  }
  if (col < columnCount() && row >= firstRow() && row - firstRow() < rowCount()) {
    const QModelIndex at = index(row - firstRow(), col);
    emit dataChanged(at, at, {kMarkRole, Qt::AccessibleDescriptionRole});
  }
}

void GridModel::clearMarks() {
  if (marks_.empty()) return;
  marks_.clear();
  if (rowCount() > 0 && columnCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {kMarkRole, Qt::AccessibleDescriptionRole});
  }
}

Mark GridModel::mark(int col, int row) const {
  const auto found = marks_.find({col, row});
  return found == marks_.end() ? Mark::None : found->second.first;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && fixedHeaderRow_) {
    return QString::fromStdString(grid_.cell(section, 0));
  }
  return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GridModel::cellChanged(int col, int row) {
  if (col >= grid_.colCount() || row >= grid_.rowCount()) return;  // hidden: nothing shows it
  if (row < firstRow()) {
    emit headerDataChanged(Qt::Horizontal, col, col);
    return;
  }
  const QModelIndex at = index(row - firstRow(), col);
  emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void GridModel::rowCountAboutToChange(int oldCount, int newCount) {
  const int from = std::max(0, oldCount - firstRow());
  const int to = std::max(0, newCount - firstRow());
  if (to > from) {
    resize_ = Resize::InsertRows;
    beginInsertRows({}, from, to - 1);
  } else if (to < from) {
    resize_ = Resize::RemoveRows;
    beginRemoveRows({}, to, from - 1);
  }
}

void GridModel::rowCountChanged() {
  if (resize_ == Resize::InsertRows) endInsertRows();
  if (resize_ == Resize::RemoveRows) endRemoveRows();
  resize_ = Resize::None;
}

void GridModel::colCountAboutToChange(int oldCount, int newCount) {
  if (newCount > oldCount) {
    resize_ = Resize::InsertCols;
    beginInsertColumns({}, oldCount, newCount - 1);
  } else {
    resize_ = Resize::RemoveCols;
    beginRemoveColumns({}, newCount, oldCount - 1);
  }
}

void GridModel::colCountChanged() {
  if (resize_ == Resize::InsertCols) endInsertColumns();
  if (resize_ == Resize::RemoveCols) endRemoveColumns();
  resize_ = Resize::None;
}

QWidget* LiveEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setContextMenuPolicy(Qt::NoContextMenu);  // the grid's own menu, also while editing
  auto* model = const_cast<QAbstractItemModel*>(index.model());
  const QPersistentModelIndex cell(index);
  connect(editor, &QLineEdit::textEdited, editor, [model, cell](const QString& text) {
    if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
  });
  return editor;
}

void LiveEditDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  switch (static_cast<Mark>(index.data(kMarkRole).toInt())) {
    case Mark::Key:
      option->backgroundBrush = option->palette.brush(QPalette::Highlight);
      option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
      break;
    case Mark::Line: {
      const QColor highlight = option->palette.color(QPalette::Highlight);
      const QColor base = option->palette.color(QPalette::Base);
      auto mix = [](int a, int b) { return (a + 3 * b) / 4; };
      option->backgroundBrush = QColor(mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
                                       mix(highlight.blue(), base.blue()));
      break;
    }
    case Mark::None:
      break;
  }
}

void LiveEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (static_cast<Mark>(index.data(kMarkRole).toInt()) == Mark::None) return;
  // A frame as well as the fill: it reads where fill and selection look alike.
  painter->save();
  const QPalette::ColorRole frame =
      option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Highlight;
  painter->setPen(QPen(option.palette.color(frame), 2));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

bool LiveEditDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* editor = qobject_cast<QWidget*>(object);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && (key->modifiers() & Qt::ControlModifier) && editor && editor->parentWidget()) {
      QWidget* view = editor->parentWidget()->parentWidget();  // editor -> viewport -> view
      emit commitData(editor);
      emit closeEditor(editor, NoHint);
      if (view) {
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(view, &again);
      }
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

void LiveEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line && line->text() != text) line->setText(text);
}

}  // namespace window
