/*
 * Builds the dialog that turns typed model text into a standard form. The constructor fills in the
 * caller's text and method, and accept() parses the text, builds the form and closes the dialog
 * only if both succeed. On an error the form is empty and the message stands under the inputs,
 * ready for another try. The caller reads text(), method() and form() after exec() returns.
 */
#include "window/new_problem_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "model/textbook.h"

namespace window {

NewProblemDialog::NewProblemDialog(const QString& text, tableau::ArtificialMethod method, QWidget* parent)
    : QDialog(parent), text_(new QPlainTextEdit(this)), method_(new QComboBox(this)), error_(new QLabel(this)) {
  setObjectName("NewProblemDialog");
  setWindowTitle("New problem");
  auto* layout = new QVBoxLayout(this);
  auto* modelLabel = new QLabel("&Model, as a textbook writes it:", this);
  // The buddy makes the label's shortcut letter, marked by &, move the focus to the text box.
  modelLabel->setBuddy(text_);
  text_->setObjectName("modelText");
  text_->setAccessibleName("Model");
  text_->setPlaceholderText("max z = 3x1 + 5x2\nsubject to\n  x1 <= 4\n  2x2 <= 12\n  3x1 + 2x2 >= 18");
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Tab leaves the box instead of typing a tab, so the dialog can be worked by keyboard alone.
  text_->setTabChangesFocus(true);
  text_->setPlainText(text);
  text_->setMinimumSize(420, 220);
  auto* methodLabel = new QLabel("&Artificial variables:", this);
  methodLabel->setBuddy(method_);
  method_->setObjectName("artificialMethod");
  method_->setAccessibleName("Artificial variables");
  method_->addItems({"Two-phase", "Big M"});
  // Index 1 is Big M here and in method(); both depend on the order of the items added above.
  method_->setCurrentIndex(method == tableau::ArtificialMethod::BigM ? 1 : 0);
  error_->setObjectName("error");
  error_->setAccessibleName("Error");
  error_->setWordWrap(true);
  error_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &NewProblemDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &NewProblemDialog::reject);
  layout->addWidget(modelLabel);
  layout->addWidget(text_);
  layout->addWidget(methodLabel);
  layout->addWidget(method_);
  layout->addWidget(error_);
  layout->addWidget(buttons);
  text_->setFocus();
}

QString NewProblemDialog::text() const { return text_->toPlainText(); }

tableau::ArtificialMethod NewProblemDialog::method() const {
  return method_->currentIndex() == 1 ? tableau::ArtificialMethod::BigM : tableau::ArtificialMethod::TwoPhase;
}

void NewProblemDialog::accept() {
  try {
    // form_ is assigned only when parsing and building have both succeeded, since either may
    // throw.
    form_ = model::standardForm(model::parseTextbook(text().toStdString()));
  } catch (const model::ParseError& e) {
    form_.reset();
    error_->setText(QString::fromStdString(e.message()));
    // The cursor to the place named; a column counts characters, as the
    // text box does for every character of the Basic Multilingual Plane.
    const QTextBlock block = text_->document()->findBlockByNumber(e.line() - 1);
    // A line number past the text has no valid block; the cursor then goes to the end of the last
    // line.
    QTextCursor cursor(block.isValid() ? block : text_->document()->lastBlock());
    // Lines and columns count from 1, positions from 0. A block's length includes its line end, so
    // length - 1 is the place after the last character: in "x1 <= 4", of length 8, column 7 gives
    // offset 6 and column 20 is held at 7.
    if (block.isValid()) cursor.setPosition(block.position() + std::min(e.column() - 1, block.length() - 1));
    else cursor.movePosition(QTextCursor::End);
    text_->setTextCursor(cursor);
    text_->setFocus();
    return;
  } catch (const core::Error& e) {
    // This error names no place in the text, so the cursor stays where the user left it.
    form_.reset();
    error_->setText(QString::fromStdString(e.message()));
    text_->setFocus();
    return;
  }
  error_->clear();
  QDialog::accept();
}

}  // namespace window
