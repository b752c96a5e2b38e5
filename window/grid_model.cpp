#include "window/grid_model.h"

#include <QLineEdit>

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
  // The tooltip shows the whole text of a cell too narrow for it.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)) {
    return {};
  }
  return QString::fromStdString(grid_.cell(index.column(), index.row() + firstRow()));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  grid_.setCell(index.column(), index.row() + firstRow(), value.toString().toStdString());
  return true;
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
  auto* model = const_cast<QAbstractItemModel*>(index.model());
  const QPersistentModelIndex cell(index);
  connect(editor, &QLineEdit::textEdited, editor, [model, cell](const QString& text) {
    if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
  });
  return editor;
}

void LiveEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  if (line && line->text() != text) line->setText(text);
}

}  // namespace window
