#include "window/grid_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>

#include "window/grid_view.h"
#include "window/number_input.h"

namespace window {

namespace {

// A marked cell's fill: the highlight for a key cell, a tint of it for the
// others of its line.
QBrush markFill(const QPalette& palette, Mark mark) {
  if (mark == Mark::Key) return palette.brush(QPalette::Highlight);
  const QColor highlight = palette.color(QPalette::Highlight);
  const QColor base = palette.color(QPalette::Base);
  auto mix = [](int a, int b) { return (a + 3 * b) / 4; };
  return QColor(mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
                mix(highlight.blue(), base.blue()));
}

}  // namespace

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
  // The tooltip shows the whole text of a cell too narrow for it, or what
  // the window says of the cell (the exact value behind a rounded one).
  if (role == Qt::ToolTipRole && toolTip_) return toolTip_(index.column(), row);
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  return QString::fromStdString(grid_.cell(index.column(), row));
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The user's text stays within a number's length; a longer one the
  // program wrote may only shrink.
  const QString text = value.toString();
  if (text.size() > kMaxNumberText &&
      text.size() > QString::fromStdString(grid_.cell(index.column(), index.row() + firstRow())).size()) {
    return false;
  }
  userEdit_ = true;
  grid_.setCell(index.column(), index.row() + firstRow(), text.toStdString());
  userEdit_ = false;
  emit edited();
  return true;
}

void GridModel::setMark(int col, int row, Mark mark, const QString& description) {
  if (mark == Mark::None) {
    marks_.erase({col, row});
  } else {
    marks_[{col, row}] = {mark, description};
  }
  markChanged(col, row);
}

void GridModel::clearMarks() {
  // Cell by cell: a change of a range repaints the whole view.
  const auto marked = std::exchange(marks_, {});
  for (const auto& entry : marked) markChanged(entry.first.first, entry.first.second);
}

void GridModel::markChanged(int col, int row) {
  if (col < columnCount() && row >= firstRow() && row - firstRow() < rowCount()) {
    const QModelIndex at = index(row - firstRow(), col);
    emit dataChanged(at, at, {kMarkRole, Qt::AccessibleDescriptionRole});
  }
}

Mark GridModel::mark(int col, int row) const {
  const auto found = marks_.find({col, row});
  return found == marks_.end() ? Mark::None : found->second.first;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && fixedHeaderRow_) {
    if (section < headerNames_.size() && !headerNames_[section].isEmpty()) return headerNames_[section];
    return QString::fromStdString(grid_.cell(section, 0));
  }
  return {};
}

void GridModel::setHeaderNames(const QStringList& names) {
  if (names == headerNames_) return;
  headerNames_ = names;
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void GridModel::cellChanged(int col, int row) {
  if (col >= grid_.colCount() || row >= grid_.rowCount()) return;  // hidden: nothing shows it
  if (!userEdit_) emit written();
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
  emit written();
}

QWidget* LiveEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setContextMenuPolicy(Qt::NoContextMenu);  // the grid's own menu, also while editing
  auto* model = const_cast<QAbstractItemModel*>(index.model());
  const QPersistentModelIndex cell(index);
  // The editor closes when the message box takes the focus: the message comes after the key.
  const QPointer<GridView> view = qobject_cast<GridView*>(parent->parentWidget());
  boundNumberInput(
      editor, [view, cell] { return view && cell.isValid() ? view->cellName(cell) : QStringLiteral("the cell"); },
      true);
  connect(editor, &QLineEdit::textEdited, editor, [model, cell](const QString& text) {
    if (cell.isValid()) model->setData(cell, text, Qt::EditRole);
  });
  return editor;
}

void LiveEditDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const auto mark = static_cast<Mark>(index.data(kMarkRole).toInt());
  if (mark == Mark::None) return;
  option->backgroundBrush = markFill(option->palette, mark);
  if (mark == Mark::Key) option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
}

bool LiveEditDelegate::drawsDirectly(const QStyleOptionViewItem& option) {
  if (option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) return false;
  if (option.direction != Qt::LeftToRight || !option.showDecorationSelected) return false;
  if (option.displayAlignment != (Qt::AlignLeft | Qt::AlignVCenter) || !option.widget) return false;
  const QString style = option.widget->style()->name();
  return style.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
         style.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

const LiveEditDelegate::LineMetrics& LiveEditDelegate::metrics(const QFont& font) const {
  if (metrics_ && metrics_->font == font) return *metrics_;
  LineMetrics m;
  m.font = font;
  // The line's numbers as the style's text layout gets them.
  QTextLayout layout(QStringLiteral("0"), font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  m.ascent = line.ascent();
  m.height = static_cast<int>(line.height());
  const QFontMetricsF measure(font);
  m.em = measure.height();
  for (std::size_t c = 0; c < m.advances.size(); ++c) {
    m.advances[c] = measure.horizontalAdvance(QChar(static_cast<char16_t>(0x20 + c)));
  }
  metrics_ = std::move(m);
  return *metrics_;
}

void LiveEditDelegate::paintDirectly(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                                     Mark mark) const {
  // The colour groups the style takes: the fill by the view's state, the
  // text by the cell's.
  const bool active = option.state & QStyle::State_Active;
  auto group = [active](bool enabled) {
    return !enabled ? QPalette::Disabled : active ? QPalette::Active : QPalette::Inactive;
  };
  const QPalette& palette = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  const QRect& cell = option.rect;
  if (selected) {
    painter->fillRect(cell, palette.brush(group(option.widget->isEnabled()), QPalette::Highlight));
  } else if (mark != Mark::None) {
    painter->fillRect(cell, markFill(palette, mark));
  }
  if (text.isEmpty()) return;

  const LineMetrics& m = metrics(option.font);
  const int margin = option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  const QRect box = cell.adjusted(margin, 0, -margin, 0);
  const QPointF baseline(box.x(), box.y() + (box.height() - m.height) / 2 + m.ascent);

  // Only the characters that reach into the cell are laid out: a 15-digit
  // number in a narrow column shows a third of its digits. Cut only plain
  // ASCII, whose glyphs do not change with what follows them, and an em past
  // the edge, beyond any kerning or overhang.
  QString shown = text;
  const qreal room = cell.right() + 1 - baseline.x() + m.em;
  qsizetype keep = 0;
  qreal width = 0;
  bool plain = true;
  for (qsizetype k = 0; k < text.size() && plain; ++k) {
    const char16_t c = text[k].unicode();
    plain = c >= 0x20 && c <= 0x7e;
    if (plain && width <= room) {
      width += m.advances[c - 0x20];
      keep = k + 1;
    }
  }
  if (plain) shown.truncate(keep);

  painter->save();
  painter->setClipRect(cell);
  painter->setFont(option.font);
  const QPalette::ColorGroup textGroup = group(option.state & QStyle::State_Enabled);
  if (selected) {
    painter->setPen(palette.color(textGroup, QPalette::HighlightedText));
  } else if (mark == Mark::Key) {
    painter->setPen(palette.color(QPalette::HighlightedText));
  } else {
    painter->setPen(palette.color(textGroup, QPalette::Text));
  }
  painter->drawText(baseline, shown);
  painter->restore();
}

bool LiveEditDelegate::holdsFocus(const QWidget* view) {
  if (!view) return true;
  const QWidget* focus = view->window()->focusWidget();
  return focus && (focus == view || view->isAncestorOf(focus));
}

void LiveEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given,
                             const QModelIndex& index) const {
  // Only the grid with the window's focus fills its selected cells with the
  // highlight; in the others they are framed in it, so that one current
  // cell stands out.
  const bool framed = (given.state & QStyle::State_Selected) && !holdsFocus(given.widget);
  QStyleOptionViewItem unselected;
  if (framed) {
    unselected = given;
    unselected.state &= ~QStyle::State_Selected;
  }
  const QStyleOptionViewItem& option = framed ? unselected : given;
  // The view has filled a selected cell's panel already: back to the base.
  if (framed) painter->fillRect(option.rect, option.palette.brush(QPalette::Base));
  paintCell(painter, option, index);
  if (!framed) return;
  painter->save();
  painter->setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 2));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

void LiveEditDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const auto mark = static_cast<Mark>(index.data(kMarkRole).toInt());
  bool direct = drawsDirectly(option);
  QString text;
  if (direct) {
    text = index.data(Qt::DisplayRole).toString();
    direct = !text.contains(QLatin1Char('\n'));  // more lines than one: the style lays them out
  }
  if (direct) {
    paintDirectly(painter, option, text, mark);
  } else {
    QStyledItemDelegate::paint(painter, option, index);
  }
  if (mark == Mark::None) return;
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
