// The Qt view of a sheet grid: a table model that only adapts a TextGrid.
//
// A grid with a fixed header row shows its row 0 as the horizontal header and
// rows 1 ... rowCount - 1 as the model's rows; a grid without one shows all
// its rows. Every change of the grid reaches the view at once.
//
// Cells can be marked, to point at them (the pivot of a step, what proves
// that there is no optimal solution): the mark is the model's kMarkRole, its
// words for a screen reader the cell's accessible description.
#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "sheet/text_grid.h"

namespace window {

enum class Mark {
  None,
  Line,  // a cell of the marked row or column
  Key,   // the cell the mark is about: the pivot, the basis of its row
};
inline constexpr int kMarkRole = Qt::UserRole + 1;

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

  // Marks cell (col, row) of the grid (grid coordinates, header row
  // included), also one hidden now; `description` is what a screen reader
  // says of it.
  void setMark(int col, int row, Mark mark, const QString& description);
  void clearMarks();
  [[nodiscard]] Mark mark(int col, int row) const;
  // Column headers shown in place of the header row's texts (a model's
  // names: "s1", "a1"); an empty list shows the texts again. The sheet's
  // cells are not touched.
  void setHeaderNames(const QStringList& names);

  // What a cell's tooltip says, for cell (col, row) in grid coordinates;
  // without one, the cell's text.
  void setToolTipSource(std::function<QString(int col, int row)> source) { toolTip_ = std::move(source); }

 signals:
  // The user changed a cell (typed, pasted): not the program's writes.
  void edited();
  // The program wrote a cell, or the grid changed its size: what a display
  // does.
  void written();

 private:
  void cellChanged(int col, int row) override;
  void rowCountAboutToChange(int oldCount, int newCount) override;
  void rowCountChanged() override;
  void colCountAboutToChange(int oldCount, int newCount) override;
  void colCountChanged() override;

  int firstRow() const { return fixedHeaderRow_ ? 1 : 0; }
  void markChanged(int col, int row);  // a shown cell's mark, to the views

  sheet::TextGrid& grid_;
  bool fixedHeaderRow_;
  std::map<std::pair<int, int>, std::pair<Mark, QString>> marks_;  // (col, row)
  QStringList headerNames_;  // [k] for column k; "" keeps the header row's text
  enum class Resize { None, InsertRows, RemoveRows, InsertCols, RemoveCols } resize_ = Resize::None;
  std::function<QString(int, int)> toolTip_;
  bool userEdit_ = false;  // setData is storing the user's text
};

// An editor that stores every keystroke in the cell at once. Draws the marks
// in the palette's highlight colours, so that they read in any theme, high contrast
// included: a key cell filled with the highlight, the others of its line
// framed in it over a tint.
//
// Under the styles that draw view items in Qt's common way (Fusion, Windows)
// a cell is painted directly, pixel for pixel as the style would paint it:
// the fill of a selected or marked cell, then its one line of text clipped
// at the cell's edge. The style's own path lays the text out several times
// over per cell; a step repaints a whole 20 x 20 tableau. The current cell
// of a focused grid (its focus frame), a cell being edited, right-to-left
// layouts and other styles go through the style. Only the grid that holds
// the window's focus fills its selected cells; the others frame them.
class LiveEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Leaves the editor alone when it already shows the cell's text, so that a
  // keystroke's own echo does not move the cursor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  // Ctrl+Tab in an editor closes it and goes to the view, which leaves.
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  // The font's numbers for a single line of text, as a text layout finds them.
  struct LineMetrics {
    QFont font;
    qreal ascent = 0;
    int height = 0;  // the line's height, whole pixels
    qreal em = 0;
    std::array<qreal, 95> advances{};  // of the printable ASCII characters
  };

  // Whether `view` holds its window's focus (itself or its cell editor).
  [[nodiscard]] static bool holdsFocus(const QWidget* view);
  void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  [[nodiscard]] static bool drawsDirectly(const QStyleOptionViewItem& option);
  void paintDirectly(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                     Mark mark) const;
  const LineMetrics& metrics(const QFont& font) const;

  mutable std::optional<LineMetrics> metrics_;
};

}  // namespace window
