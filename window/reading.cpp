// TForm1's part that explains what the window shows and keeps every number
// readable: the "Steps" box off the pivot, the list's lines of words wrapped,
// columns as wide as their texts, the grids and the list taking a larger
// window's room, the cells' tooltips with their exact values, the objective
// row's convention, help on F1 and the question before closing.
#include "window/reading.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QUndoStack>

#include "tableau/display.h"
#include "teach/step_text.h"
#include "window/form.h"
#include "window/long_work.h"
#include "window/teaching.h"
#include "window/grid_model.h"
#include "window/grid_view.h"
#include "window/box_place.h"
#include "window/message_box.h"
#include "window/help.h"
#include "window/teaching.h"

namespace window {

std::string entryTextOf(const sheet::Sheet& sheet, const sheet::Entry& entry) {
  using Control = sheet::Entry::Control;
  switch (entry.control) {
    case Control::StringGrid1: return sheet.StringGrid1.cell(entry.col, entry.row);
    case Control::StringGrid2: return sheet.StringGrid2.cell(entry.col, entry.row);
    case Control::StringGrid3: return sheet.StringGrid3.cell(entry.col, entry.row);
    case Control::StringGrid4: return sheet.StringGrid4.cell(entry.col, entry.row);
    case Control::Edit1: break;
  }
  return sheet.Edit1.text();
}

namespace {

// The cells from `first` to `last` of a grid that are in view, on the screen.
QRect cellsOnScreen(QTableView* grid, const QModelIndex& first, const QModelIndex& last) {
  if (!first.isValid() || !last.isValid()) return {};
  const QRect cells = (grid->visualRect(first) | grid->visualRect(last)) & grid->viewport()->rect();
  if (cells.isEmpty()) return {};
  return QRect(grid->viewport()->mapToGlobal(cells.topLeft()), cells.size());
}

}  // namespace

void TForm1::showStepBox(const QString& text, const lp::Step& step, const QString& informative,
                         const QString& details) {
  fitColumns();
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
  // The pivot's row across the basis, the coefficients and the right-hand
  // sides; its column from the objective row down.
  QAbstractItemModel* cells = StringGrid1->model();
  const int last = cells->columnCount() - 1;
  QRect row = cellsOnScreen(StringGrid1, cells->index(step.row - 1, 0), cells->index(step.row - 1, last));
  row |= cellsOnScreen(StringGrid2, StringGrid2->model()->index(step.row - 1, 0), StringGrid2->model()->index(step.row - 1, 0));
  row |= cellsOnScreen(StringGrid4, StringGrid4->model()->index(step.row - 1, 0), StringGrid4->model()->index(step.row - 1, 0));
  QRect column = cellsOnScreen(StringGrid1, cells->index(0, step.col), cells->index(cells->rowCount() - 1, step.col));
  column |= cellsOnScreen(StringGrid3, StringGrid3->model()->index(0, step.col), StringGrid3->model()->index(0, step.col));
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  BoxMore more;
  more.informative = nextInformative_.isEmpty() ? informative : nextInformative_ + '\n' + informative;
  nextInformative_.clear();
  more.details = details;
  more.place = [area, row, column](QSize size) { return placeBox(area, size, row, column); };
  // Over long work the box leaves the window free to be closed, which ends
  // the work; the work keeps the window from input meanwhile.
  more.modeless = teaching_->runner()->running();
  showBox(this, BoxKind::Message, text, more);
}

void TForm1::showList() {
  // A line of words (the reason after "No optimal solution") breaks at its
  // spaces within the list's width; an x[k]=value line has none and stays
  // whole, the list scrolling sideways for it.
  const int width = Memo1->viewport()->width() - 2 * static_cast<int>(Memo1->document()->documentMargin()) -
                    Memo1->cursorWidth() - 1;
  listWidth_ = Memo1->viewport()->width();
  const QFontMetrics metrics(Memo1->font());
  auto measure = [&metrics](const std::string& text) {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  };
  QStringList lines;
  for (const auto& line : sheet_.Memo1.lines()) {
    for (const auto& piece : teach::wrapAtSpaces(line, width, measure)) lines << QString::fromStdString(piece);
  }
  const QString text = lines.join('\n');
  if (Memo1->toPlainText() != text) Memo1->setPlainText(text);
}

void TForm1::bindReading() {
  for (GridView* grid : {StringGrid1, StringGrid2, StringGrid3, StringGrid4}) {
    static_cast<GridModel*>(grid->model())->setToolTipSource(
        [this, grid](int col, int row) { return cellToolTip(grid, col, row); });
  }
  // The coefficients' columns, which the objective row's share, fit their
  // texts after the program writes them: a display, a load, a size.
  for (GridView* grid : {StringGrid1, StringGrid3}) {
    connect(static_cast<GridModel*>(grid->model()), &GridModel::written, this, &TForm1::scheduleFit);
  }
  setToolTips(this);
  showConvention();
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setObjectName("helpShortcut");
  connect(help, &QShortcut::activated, this, [this] {
    // The objective row and the value box open the page on its convention.
    QWidget* focus = focusWidget();
    const bool objective = focus && (focus == Edit1 || focus == StringGrid3 || StringGrid3->isAncestorOf(focus));
    showHelp(this, objective ? "convention.html" : "index.html");
  });
  fitColumns();
}

void TForm1::showConvention() {
  const QString sentence = QString::fromStdString(teach::objectiveConvention(sheet_.RadioGroup1.itemIndex() == 1));
  for (QWidget* w : {static_cast<QWidget*>(StringGrid3), static_cast<QWidget*>(Edit1)}) {
    if (!w) continue;
    w->setToolTip(sentence);
    w->setAccessibleDescription(sentence);
  }
}

QString TForm1::cellToolTip(const GridView* grid, int col, int row) const {
  const sheet::TextGrid& cells = grid == StringGrid1   ? sheet_.StringGrid1
                                 : grid == StringGrid2 ? sheet_.StringGrid2
                                 : grid == StringGrid3 ? sheet_.StringGrid3
                                                       : sheet_.StringGrid4;
  const std::string text = cells.cell(col, row);
  QString tip = QString::fromStdString(text);
  // The tableau entry the cell shows, if it shows one: its exact value.
  int i = -1;
  int j = -1;
  if (grid == StringGrid1) {
    i = row;
    j = col;
  } else if (grid == StringGrid3) {
    i = 0;
    j = col;
  } else if (grid == StringGrid4) {
    i = row;
    j = tableau_.numS + 1;
  }
  const tableau::Tableau& t = tableau_;
  if (i >= 0 && j >= 1 && i <= t.numR && j <= t.numS + 1 && tableau::hasExact(t) && !text.empty()) {
    if (text == tableau::entryText(t, i, j, separator_, false) || text == tableau::entryText(t, i, j, separator_, true)) {
      tip = QString::fromStdString(t.exact.m[i][j].get_str());
    }
  }
  if (grid == StringGrid3) {
    const QString sentence = QString::fromStdString(teach::objectiveConvention(sheet_.RadioGroup1.itemIndex() == 1));
    tip = tip.isEmpty() ? sentence : tip + '\n' + sentence;
  }
  return tip;
}

void TForm1::scheduleFit() {
  if (fitPending_) return;
  fitPending_ = true;
  QMetaObject::invokeMethod(this, [this] { if (fitPending_) fitColumns(); }, Qt::QueuedConnection);
}

void TForm1::fitColumns() {
  fitPending_ = false;
  if (!StringGrid1) return;
  // As wide as the widest text of the column in either grid, and back to
  // the design's 30 pixels once that is enough.
  const int least = static_cast<int>(30 * scale_ + 0.5);
  QHeaderView* columns = StringGrid1->horizontalHeader();
  for (int j = 0; j < columns->count(); ++j) {
    const int width = std::max(least, StringGrid1->textWidth(j, StringGrid3));
    if (columns->sectionSize(j) != width) columns->resizeSection(j, width);
  }
  growGrids();
}

void TForm1::growGrids() {
  if (!StringGrid1 || !Memo1) return;
  const QSize design = at(0, 0, 668, 529).size();
  const int dw = std::max(0, width() - design.width());
  const int dh = std::max(0, height() - design.height());
  // The room the coefficient grid needs to show every column; what is left
  // of the extra width widens the list.
  const QRect cells = at(61, 148, 416, 374);
  QHeaderView* columns = StringGrid1->horizontalHeader();
  const int frame = 2 * StringGrid1->frameWidth();
  const int rowsHeight = columns->height() + StringGrid1->verticalHeader()->length();
  const bool rowsFit = rowsHeight + frame <= cells.height() + dh;
  const int bar = rowsFit ? 0 : StringGrid1->verticalScrollBar()->sizeHint().width();
  const int needed = std::max(0, columns->length() + frame + bar - cells.width());
  const int gx = std::min(dw, needed);
  const int lx = dw - gx;
  StringGrid1->setGeometry(cells.adjusted(0, 0, gx, dh));
  StringGrid3->setGeometry(at(61, 98, 416, 46).adjusted(0, 0, gx, 0));
  StringGrid2->setGeometry(at(4, 148, 52, 374).adjusted(0, 0, 0, dh));
  StringGrid4->setGeometry(at(482, 148, 52, 374).translated(gx, 0).adjusted(0, 0, 0, dh));
  // The list with its headings and the value box, which stand over it.
  Memo1->setGeometry(at(539, 148, 122, 374).translated(gx, 0).adjusted(0, 0, lx, dh));
  Edit1->setGeometry(at(540, 98, 122, 27).translated(gx, 0).adjusted(0, 0, lx, 0));
  if (auto* label = findChild<QLabel*>("Label4")) label->setGeometry(at(538, 131, 124, 34).translated(gx, 0));
  if (auto* label = findChild<QLabel*>("Label5")) label->setGeometry(at(539, 79, 39, 19).translated(gx, 0));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  growGrids();
}

void TForm1::markLoaded(int historyBefore) {
  QUndoStack* history = teaching_->undoStack();
  if (history->index() != historyBefore) history->setClean();
}

bool TForm1::problemChanged() const {
  const QUndoStack* history = teaching_->undoStack();
  const int clean = history->cleanIndex();
  const int now = history->index();
  if (clean < 0) return true;  // the point of the last load or save is gone
  static const QStringList edits{"typing", "paste", "delete", "type change", "size change", "clear", "load"};
  for (int k = std::min(clean, now); k < std::max(clean, now); ++k) {
    if (edits.contains(history->text(k))) return true;
  }
  return false;
}

void TForm1::closeEvent(QCloseEvent* event) {
  LongWorkRunner* runner = teaching_->runner();
  if (runner->running()) {
    // Closing while a command runs ends the command first: its box closes,
    // its work stops, and once it has unwound the window closes (asking
    // first, as below, about a changed sheet).
    closeAsked_ = true;
    runner->cancel();
    for (auto* box : findChildren<QMessageBox*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (box->isVisible()) box->done(QMessageBox::Cancel);
    }
    event->ignore();
    return;
  }
  teaching_->recordTyping();  // typing not yet in the history
  if (closing_ || !problemChanged()) {
    QWidget::closeEvent(event);
    return;
  }
  switch (askSaveBeforeClosing(this)) {
    case CloseAnswer::Save:
      run([this] { Button2Click(); });
      if (problemChanged()) {  // not saved: the dialog cancelled, or a failure
        event->ignore();
        return;
      }
      break;
    case CloseAnswer::Discard:
      break;
    case CloseAnswer::Cancel:
      event->ignore();
      return;
  }
  closing_ = true;
  QWidget::closeEvent(event);
}

}  // namespace window
