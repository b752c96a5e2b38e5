#include "window/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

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

// Keeps a box centred on `area` whenever its size changes: a message box
// sets its final size only as it is shown.
class Centring : public QObject {
 public:
  Centring(const QRect& area, QObject* parent) : QObject(parent), area_(area) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* box = static_cast<QWidget*>(watched);
      box->move(area_.center() - QRect(QPoint(), box->frameGeometry().size()).center());  // move() places the frame
    }
    return false;
  }

 private:
  QRect area_;
};

}  // namespace

void showBox(QWidget* parent, BoxKind kind, const QString& text) {
  QMessageBox box(parent);
  box.setObjectName(kind == BoxKind::Error ? "ErrorBox" : "MessageBox");
  box.setWindowTitle(applicationTitle());
  box.setIcon(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  // A plain button: the standard OK button would load the style's icon only
  // for it to be dropped.
  box.addButton("OK", QMessageBox::AcceptRole);
  // A box's only button is its default and its escape button: Enter and Esc
  // press it.

  // The box wraps at a fixed width of its own; here one line runs up to half
  // the screen's width and wraps beyond it.
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
    int widest = 0;
    for (const QString& line : text.split('\n')) {
      widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    label->setMinimumWidth(std::min(widest + 2, area.width() / 2));
    label->setMaximumWidth(area.width() / 2);
  }
  box.installEventFilter(new Centring(area, &box));
  box.adjustSize();
  box.move(area.center() - box.rect().center());
  box.exec();
}

}  // namespace window
