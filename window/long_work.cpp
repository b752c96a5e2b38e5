#include "window/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <thread>

namespace window {

LongWorkRunner::LongWorkRunner(QWidget* window) : QObject(window), window_(window), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &LongWorkRunner::showProgress);
}

LongWorkRunner::~LongWorkRunner() = default;

tableau::LongWork LongWorkRunner::start(std::function<QString()> what) {
  what_ = std::move(what);
  stop_ = false;
  tableau::LongWork work;
  work.run = [this](const std::function<void()>& w) { run(w); };
  work.report = [this](const std::function<void()>& r) { report(r); };
  work.stop = &stop_;
  return work;
}

void LongWorkRunner::cancel() { stop_ = true; }

void LongWorkRunner::showProgress() {
  if (!running() || reporting_ || stop_) return;
  if (!progress_) {
    progress_ = new QProgressDialog(window_);
    progress_->setObjectName("ProgressDialog");
    progress_->setWindowTitle(window_->windowTitle());
    progress_->setRange(0, 0);  // no measure of how far: a busy bar
    progress_->setCancelButtonText("Cancel");
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    // Not modal: the window must stay free to be closed, which cancels too;
    // the work keeps its input away meanwhile.
    progress_->setWindowModality(Qt::NonModal);
    connect(progress_, &QProgressDialog::canceled, this, &LongWorkRunner::cancel);
  }
  const QString text = what_ ? what_() : QString();
  progress_->setLabelText(text);
  progress_->setAccessibleDescription(text);
  progress_->show();
}

void LongWorkRunner::run(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop loop;
  const QPointer<QWidget> focused = QApplication::focusWidget();
  ++depth_;
  if (depth_ == 1) qApp->installEventFilter(this);
  timer_->start(delay_);
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  timer_->stop();
  if (progress_) progress_->hide();
  if (focused && QApplication::focusWidget() != focused) {
    // Back where the keys were before the work began.
    window_->activateWindow();
    focused->setFocus();
  }
  if (--depth_ == 0) qApp->removeEventFilter(this);
  if (failure) std::rethrow_exception(failure);
}

void LongWorkRunner::report(const std::function<void()>& what) {
  // Asked to stop, the work reports nothing more: the window shows the last
  // step it had shown when Cancel was pressed.
  tableau::checkStop(&stop_);
  // On the window's thread, the worker waiting: no progress over a box.
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      this,
      [&] {
        reporting_ = true;
        timer_->stop();
        if (progress_) progress_->hide();
        try {
          what();
        } catch (...) {
          failure = std::current_exception();
        }
        reporting_ = false;
        if (!stop_) timer_->start(delay_);
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
  tableau::checkStop(&stop_);  // closed while its box was open
}

bool LongWorkRunner::eventFilter(QObject* watched, QEvent* event) {
  // The window takes no input while the work runs, as under a modal box;
  // the progress dialog and the boxes of the reports take theirs.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->window() == window_) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace window
