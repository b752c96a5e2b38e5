#include "window/message_box.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace window {

QString titleFromProgramFile(const QString& fileName) {
  QString name = fileName.section('.', 0, 0);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString applicationTitle() {
  return titleFromProgramFile(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void showBox(QWidget* parent, BoxKind kind, const QString& text) {
  QDialog box(parent);
  box.setObjectName(kind == BoxKind::Error ? "ErrorBox" : "MessageBox");
  box.setWindowTitle(applicationTitle());
  box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(&box);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  if (kind == BoxKind::Error) {
    auto* icon = new QLabel(&box);
    icon->setObjectName("icon");
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
  }
  auto* label = new QLabel(text, &box);
  label->setObjectName("text");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // One line up to half the screen's width, wrapped beyond it.
  int widest = 0;
  for (const QString& line : text.split('\n')) {
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
  }
  label->setMinimumWidth(std::min(widest + 2, area.width() / 2));
  label->setMaximumWidth(area.width() / 2);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(label);
  // A plain button: the standard OK button would load the style's icon only
  // for it to be dropped.
  auto* buttons = new QDialogButtonBox(&box);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  layout->addWidget(buttons, 0, Qt::AlignCenter);
  // Esc rejects a dialog: with one button that is the same as OK.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  box.adjustSize();
  box.move(area.center() - box.rect().center());
  ok->setFocus();
  box.exec();
}

}  // namespace window
