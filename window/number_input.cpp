#include "window/number_input.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <memory>

#include "window/message_box.h"

namespace window {
namespace {

// Refuses an edit of the user's that makes the text longer than the bound
// and longer than it was. The program's own writes (setText) are not the
// user's: the line edit has no undo step for them.
class NumberTextValidator : public QValidator {
 public:
  explicit NumberTextValidator(QLineEdit* edit) : QValidator(edit), edit_(edit), previous_(edit->text().size()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text.size(); });
  }

  State validate(QString& input, int&) const override {
    if (input.size() <= kMaxNumberText || input.size() <= previous_ || !edit_->isUndoAvailable()) return Acceptable;
    return Invalid;
  }

 private:
  QLineEdit* edit_;
  qsizetype previous_;
};

// Pastes with the message where the bound refuses it.
class PasteGuard : public QObject {
 public:
  PasteGuard(QLineEdit* edit, std::function<QString()> place, bool deferMessage)
      : QObject(edit), edit_(edit), place_(std::move(place)), deferMessage_(deferMessage) {
    edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != edit_) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
      if (edit_->isReadOnly()) return false;
      paste();
      return true;
    }
    if (event->type() == QEvent::ContextMenu && edit_->contextMenuPolicy() == Qt::DefaultContextMenu) {
      // The line edit's own menu, its Paste going through the bound.
      const std::unique_ptr<QMenu> menu(edit_->createStandardContextMenu());
      for (QAction* action : menu->actions()) {
        // Named by newer Qt; known by its text, shortcut aside, before.
        const bool isPaste = action->objectName() == QLatin1String("edit-paste") ||
                             action->text().section('\t', 0, 0) == QLineEdit::tr("&Paste");
        if (!isPaste) continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, &PasteGuard::paste);
      }
      menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    return false;
  }

 private:
  void paste() {
    const QString clip = QGuiApplication::clipboard()->text();
    const qsizetype before = edit_->text().size();
    const qsizetype after = before - edit_->selectedText().size() + clip.size();
    if (after <= kMaxNumberText || after <= before) {
      edit_->paste();
      return;
    }
    const QString text = tooLongPasteText(place_(), after);
    QWidget* window = edit_->window();
    if (!deferMessage_) {
      showBox(window, BoxKind::Message, text);
      return;
    }
    QTimer::singleShot(0, window, [window = QPointer<QWidget>(window), text] {
      if (window) showBox(window, BoxKind::Message, text);
    });
  }

  QLineEdit* edit_;
  std::function<QString()> place_;
  bool deferMessage_;
};

}  // namespace

QString tooLongPasteText(const QString& place, qsizetype length) {
  return QStringLiteral("Nothing was pasted: a number has at most %1 characters, and the text for %2 would have %3.")
      .arg(kMaxNumberText)
      .arg(place)
      .arg(length);
}

void boundNumberInput(QLineEdit* edit, std::function<QString()> place, bool deferMessage) {
  edit->setValidator(new NumberTextValidator(edit));
  new PasteGuard(edit, std::move(place), deferMessage);
}

}  // namespace window
