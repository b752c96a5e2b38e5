// The Qt view of a sheet grid: a table model that only adapts a TextGrid.
//
// A grid with a fixed header row shows its row 0 as the horizontal header and
// rows 1 ... rowCount - 1 as the model's rows; a grid without one shows all
// its rows. Every change of the grid reaches the view at once.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "sheet/text_grid.h"

namespace window {

class GridModel : public QAbstractTableModel, private sheet::GridListener {
  Q_OBJECT

 public:
  GridModel(sheet::TextGrid& grid, bool fixedHeaderRow, QObject* parent);
  ~GridModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void cellChanged(int col, int row) override;
  void rowCountAboutToChange(int oldCount, int newCount) override;
  void rowCountChanged() override;
  void colCountAboutToChange(int oldCount, int newCount) override;
  void colCountChanged() override;

  int firstRow() const { return fixedHeaderRow_ ? 1 : 0; }

  sheet::TextGrid& grid_;
  bool fixedHeaderRow_;
  enum class Resize { None, InsertRows, RemoveRows, InsertCols, RemoveCols } resize_ = Resize::None;
};

// An editor that stores every keystroke in the cell at once.
class LiveEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Leaves the editor alone when it already shows the cell's text, so that a
  // keystroke's own echo does not move the cursor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
};

}  // namespace window
