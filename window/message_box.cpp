#include "window/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace window {

QString titleFromProgramFile(const QString& fileName) {
  QString name = fileName.section('.', 0, 0);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString applicationTitle() {
  return titleFromProgramFile(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

namespace {

// Where a box stands: the available area of its parent's screen.
QRect boxArea(const QWidget* parent) {
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

void centre(QWidget* box) {
  const QRect area = boxArea(box->parentWidget());
  box->move(area.center() - QRect(QPoint(), box->frameGeometry().size()).center());  // move() places the frame
}

// A box kept between showings. Most platforms take the activation from a
// window as it hides; where one leaves it with the hidden box, the box would
// take the keys meant for the window below it, so there it lets go of its
// display window once it closes, as a box made for the once does as it goes.
class KeptBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  void run(bool modeless) {
    if (modeless) {
      QEventLoop loop;
      const auto done = connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
      setWindowModality(Qt::NonModal);
      show();
      activateWindow();
      loop.exec();
      disconnect(done);
    } else {
      exec();
    }
    if (QApplication::activeWindow() == this) destroy();
  }

  // Centred, or where `place` puts it.
  void stand() {
    if (place) {
      move(place(frameGeometry().size()));
    } else {
      centre(this);
    }
  }

  std::function<QPoint(QSize)> place;
};

// Keeps a box in its place whenever its size changes: a message box sets its
// final size only as it is shown, and again as its details open.
class Centring : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      if (auto* box = dynamic_cast<KeptBox*>(watched)) box->stand();
    }
    return false;
  }
};

QString boxName(BoxKind kind) { return kind == BoxKind::Error ? QStringLiteral("ErrorBox") : QStringLiteral("MessageBox"); }

KeptBox* makeBox(QWidget* parent, BoxKind kind) {
  auto* box = new KeptBox(parent);
  box->setObjectName(boxName(kind));
  box->setWindowTitle(applicationTitle());
  // The error box's icon is set when it is first shown: drawing it is most
  // of what making the box costs in memory, and a box made ahead of its use
  // need not hold it until an error comes.
  box->setIcon(QMessageBox::NoIcon);
  box->setTextFormat(Qt::PlainText);
  // A plain button: the standard OK button would load the style's icon only
  // for it to be dropped.
  box->addButton("OK", QMessageBox::AcceptRole);
  // A box's only button is its default and its escape button: Enter and Esc
  // press it.
  box->installEventFilter(new Centring(box));
  return box;
}

// The parent's own box of this kind, made at its first use.
KeptBox* keptBox(QWidget* parent, BoxKind kind) {
  auto* box = dynamic_cast<KeptBox*>(parent->findChild<QMessageBox*>(boxName(kind), Qt::FindDirectChildrenOnly));
  return box ? box : makeBox(parent, kind);
}

}  // namespace

QWidget* openBox() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible() || !qobject_cast<QMessageBox*>(window)) continue;
    if (window->objectName() == boxName(BoxKind::Message) || window->objectName() == boxName(BoxKind::Error)) return window;
  }
  return nullptr;
}

void prepareBoxes(QWidget* parent) {
  for (const BoxKind kind : {BoxKind::Message, BoxKind::Error}) {
    KeptBox* box = keptBox(parent, kind);
    box->ensurePolished();
    (void)box->winId();  // its window on the display, made now
  }
}

void showBox(QWidget* parent, BoxKind kind, const QString& text, const BoxMore& more) {
  // Each parent keeps a box of each kind, hidden between showings. A box
  // opened over the same box, or one with no parent, is made for the once.
  std::unique_ptr<KeptBox> once;
  KeptBox* box = parent ? keptBox(parent, kind) : nullptr;
  if (!box || box->isVisible()) {
    once.reset(makeBox(parent, kind));
    box = once.get();
  }
  if (kind == BoxKind::Error && box->icon() != QMessageBox::Critical) box->setIcon(QMessageBox::Critical);
  box->setText(text);
  box->setInformativeText(more.informative);
  box->setDetailedText(more.details);  // none: no "Show Details..." button
  box->place = more.place;

  // The box wraps at a fixed width of its own; here one line runs up to half
  // the screen's width and wraps beyond it.
  const QRect area = boxArea(parent);
  if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
    int widest = 0;
    for (const QString& line : (text + '\n' + more.informative).split('\n')) {
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    label->setMinimumWidth(std::min(widest + 2, area.width() / 2));
    label->setMaximumWidth(area.width() / 2);
  }
  if (auto* informative = box->findChild<QLabel*>("qt_msgbox_informativelabel")) {
    informative->setMaximumWidth(area.width() / 2);
  }
  box->adjustSize();
  box->stand();
  box->run(more.modeless);
}

}  // namespace window
