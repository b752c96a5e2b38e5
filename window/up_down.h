// The up-down arrows attached to a number box: two small arrow buttons that
// raise `up` and `down` when pressed. A click on an arrow leaves the focus in
// the attached box; the arrow keys press the arrows where the focus is, on
// the arrows or in the box.
#pragma once

#include <QToolButton>
#include <QWidget>

namespace window {

class UpDown : public QWidget {
  Q_OBJECT

 public:
  // `what` names the number for assistive technology ("Number of constraints").
  UpDown(const QString& what, QWidget* parent);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }
  // The number box the arrows belong to; Up and Down in it press the arrows.
  void setBox(QWidget* box);

 signals:
  void up();
  void down();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // the arrow keys press the arrows
  bool eventFilter(QObject* watched, QEvent* event) override;  // and in the box

 private:
  QToolButton* up_;
  QToolButton* down_;
  QWidget* box_ = nullptr;
  bool byKey_ = false;  // the coming click comes from an arrow key
};

}  // namespace window
