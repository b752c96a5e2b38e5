/*
 * Turns mouse clicks and arrow keys alike into clicks of two tool buttons, whose handlers emit up
 * or down and then settle the focus, with byKey_ carrying the key's origin across to them.
 */
#include "window/up_down.h"

#include <QKeyEvent>

namespace window {

UpDown::UpDown(const QString& what, QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  setAccessibleName(what);
  const struct {
    QToolButton* button;
    Qt::ArrowType arrow;
    const char* verb;
  } buttons[] = {{up_, Qt::UpArrow, "Increase"}, {down_, Qt::DownArrow, "Decrease"}};
  for (const auto& b : buttons) {
    b.button->setArrowType(b.arrow);
    b.button->setAutoRepeat(true);
    b.button->setFocusPolicy(Qt::NoFocus);
    b.button->setAccessibleName(QString("%1 %2").arg(b.verb, what.toLower()));
  }
  setFocusPolicy(Qt::TabFocus);
  // A mouse click moves the focus to the box, a key leaves it where it is. Clearing byKey_ keeps
  // the next mouse click from passing for a key.
  auto focusBox = [this] {
    if (box_ && !byKey_) box_->setFocus(Qt::OtherFocusReason);
    byKey_ = false;
  };
  connect(up_, &QToolButton::clicked, this, [this, focusBox] {
    emit up();
    focusBox();
  });
  connect(down_, &QToolButton::clicked, this, [this, focusBox] {
    emit down();
    focusBox();
  });
}

void UpDown::setBox(QWidget* box) {
  if (box_) box_->removeEventFilter(this);
  box_ = box;
  if (box_) box_->installEventFilter(this);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == box_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      // Must be set now, since animateClick emits clicked only after a short delay.
      byKey_ = true;
      (key->key() == Qt::Key_Up ? up_ : down_)->animateClick();
      // Consumed, so the box does not act on the arrow as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent*) {
  // An odd height gives its spare pixel to the lower button: 21 splits into 10 and 11.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    byKey_ = true;
    up_->animateClick();
  } else if (event->key() == Qt::Key_Down) {
    byKey_ = true;
    down_->animateClick();
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace window
