/*
 * Shows the picture of a two-variable problem as a drawing with two tables and a note beside it,
 * and writes it to a file on request. One call of present() replaces everything shown, so that
 * canvas, tables, note and save button agree. The canvas keeps the picture: savePicture() takes it
 * back from there and adds the number style that present() left in fractions_. The button leads
 * through askAndSave(), which turns a core::Error into a message box; a direct caller of
 * savePicture() has to catch it.
 */
#include "window/graph_window.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/error.h"
#include "graph/svg.h"
#include "problem_writer/atomic_file.h"
#include "window/graph_canvas.h"
#include "window/message_box.h"

namespace window {
namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

QTableWidget* table(QWidget* parent, const char* name) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(name);
  t->setAccessibleName(name);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setTabKeyNavigation(false);  // Tab leaves the table for the next control
  t->verticalHeader()->setVisible(false);
  t->horizontalHeader()->setStretchLastSection(true);
  t->setWordWrap(false);
  return t;
}

// Replaces the whole content, old headers included. The column count comes before the labels,
// which reach existing columns alone, and the row count before the items, which need a cell to go
// to. So no row may be longer than the header. The table owns its items.
void fill(QTableWidget* t, const QStringList& header, const std::vector<QStringList>& rows) {
  t->clear();
  t->setColumnCount(int(header.size()));
  t->setHorizontalHeaderLabels(header);
  t->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int c = 0; c < int(rows[r].size()); ++c) {
      auto* item = new QTableWidgetItem(rows[r][c]);
      // Names read from the left, numbers line up on the right. In the region table column 1 is an
      // axis variable, so it goes right as well.
      item->setTextAlignment(c == 1 && header.value(1) == "Basis" ? Qt::AlignLeft | Qt::AlignVCenter
                                                                  : Qt::AlignRight | Qt::AlignVCenter);
      t->setItem(r, c, item);
    }
  }
  t->resizeColumnsToContents();
}

// The & in the text makes an Alt shortcut that moves the focus to the buddy: Alt+V goes to the
// vertices table.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("graphWindow");
  setWindowTitle("Graph");
  setAccessibleName("Graph");
  canvas_ = new GraphCanvas(this);
  vertices_ = table(this, "Vertices");
  region_ = table(this, "Region");
  note_ = new QLabel(this);
  note_->setObjectName("graphNote");
  note_->setWordWrap(true);
  note_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  note_->setFocusPolicy(Qt::TabFocus);
  save_ = new QPushButton("Save picture…", this);
  save_->setObjectName("savePicture");

  auto* side = new QVBoxLayout;
  side->addWidget(caption("&Vertices", vertices_, this));
  side->addWidget(vertices_, 3);
  side->addWidget(caption("&Region", region_, this));
  side->addWidget(region_, 2);
  side->addWidget(note_);
  side->addWidget(save_, 0, Qt::AlignRight);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(canvas_, 3);
  layout->addLayout(side, 2);
  setTabOrder(vertices_, region_);
  setTabOrder(region_, note_);
  setTabOrder(note_, save_);

  connect(save_, &QPushButton::clicked, this, &GraphWindow::askAndSave);
  auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close, &QShortcut::activated, this, &QWidget::close);
  resize(900, 460);
}

void GraphWindow::present(const std::optional<graph::Picture>& picture, const QString& reason, bool fractions,
                          const std::string& separator) {
  // Saving happens later, without these arguments: the SVG takes its number style from here, the
  // PNG from the canvas.
  fractions_ = fractions;
  canvas_->setPicture(picture, fractions);
  save_->setEnabled(picture.has_value());
  // Without a picture there are no axis names, so just the fixed columns remain, with no rows from
  // the last picture.
  if (!picture) {
    fill(vertices_, {"Step", "Basis", "z"}, {});
    fill(region_, {"Vertex", "z"}, {});
    note_->setText(reason);
    return;
  }
  const graph::Picture& pic = *picture;
  auto number = [&](const lp::Rational& x) { return qText(graph::exactText(x, fractions, separator)); };
  const QString u = qText(pic.uName());
  const QString v = qText(pic.vName());

  std::vector<QStringList> rows;
  for (const graph::PathPoint& p : pic.path) {
    QStringList basis;
    // Entry 0 is skipped; the others are indexes into names. A basis {0, 3, 1} reads as names[3],
    // a space, names[1]; one with fewer than two entries gives an empty cell.
    for (std::size_t i = 1; i < p.basis.size(); ++i) basis << qText(pic.names[p.basis[i]]);
    rows.push_back({QString::number(p.step), basis.join(' '), number(p.at.u), number(p.at.v), number(p.z)});
  }
  fill(vertices_, {"Step", "Basis", u, v, "z"}, rows);
  // The current tableau's row is current, where a screen reader starts.
  if (!rows.empty()) vertices_->setCurrentCell(int(rows.size()) - 1, 0);
  // Relies on fill() having made table row r from path[r], with an item in column 0.
  for (int r = 0; r < int(pic.path.size()); ++r) {
    if (!pic.path[r].inside) vertices_->item(r, 0)->setToolTip("outside the region");
  }

  rows.clear();
  for (std::size_t k = 0; k < pic.vertices.size(); ++k) {
    rows.push_back({QString::number(k + 1), number(pic.vertices[k].u), number(pic.vertices[k].v),
                    number(pic.plane.z.at(pic.vertices[k]))});
  }
  fill(region_, {"Vertex", u, v, "z"}, rows);

  // Stays empty for a bounded region with the current point inside, and setting it then wipes the
  // last picture's note.
  QString note;
  if (pic.empty) {
    note = "The region is empty: " + qText(graph::proofText(pic.proof)) + ".";
  } else if (pic.unbounded) {
    note = "The region is unbounded.";
  }
  if (!pic.path.empty() && !pic.path.back().inside) {
    note += QString(note.isEmpty() ? "" : " ") + "The current basic solution lies outside the region.";
  }
  note_->setText(note);
}

void GraphWindow::savePicture(const QString& path) const {
  const auto& picture = canvas_->picture();
  if (!picture) throw core::Error("There is no picture to save");
  std::string bytes;
  if (path.endsWith(".png", Qt::CaseInsensitive)) {
    // The fixed size keeps the file independent of the window's size. A new QImage has undefined
    // pixels, hence the fill before painting.
    QImage image(QSize(800, 640), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      // The block ends the painter before the image is encoded.
      QPainter painter(&image);
      canvas_->paint(painter, image.rect());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes = png.toStdString();
  } else {
    graph::SvgOptions options;
    options.fractions = fractions_;
    bytes = graph::svgText(*picture, options);
  }
  problem_writer::writeFileAtomically(QFile::encodeName(path).toStdString(), bytes);
}

void GraphWindow::askAndSave() {
  QFileDialog dialog(this, "Save picture");
  dialog.setObjectName("savePictureDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before an existing file is replaced
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({"SVG picture (*.svg)", "PNG picture (*.png)", "Any file (*)"});
  dialog.setDefaultSuffix("svg");
  if (!lastSaved_.isEmpty()) dialog.selectFile(lastSaved_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Remembered before the attempt, so that after a failed save the dialog offers the same name
  // again. Cancelling keeps the earlier one.
  lastSaved_ = dialog.selectedFiles().constFirst();
  try {
    savePicture(lastSaved_);
  } catch (const core::Error& e) {
    showBox(this, BoxKind::Error, qText(core::errorDisplayText(e.message())));
  }
}

}  // namespace window
