// "New problem…": a dialog with a text box for a model as a textbook writes
// it (model/textbook.h) and the choice of the method for its artificial
// variables. OK reads the model and builds its standard form; an error
// shows in the dialog ("Line 3, column 7: expected ..."), the text cursor is
// put at that line and column, and the dialog stays open with the text.
#pragma once

#include <QDialog>
#include <optional>

#include "model/standard_form.h"
#include "tableau/artificial_simplex.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace window {

class NewProblemDialog : public QDialog {
  Q_OBJECT

 public:
  NewProblemDialog(const QString& text, tableau::ArtificialMethod method, QWidget* parent);

  [[nodiscard]] QString text() const;
  [[nodiscard]] tableau::ArtificialMethod method() const;
  // After OK: the model's standard form.
  [[nodiscard]] const std::optional<model::StandardForm>& form() const { return form_; }

  // OK: the dialog closes only on a model that reads and fits the sheet.
  void accept() override;

 private:
  QPlainTextEdit* text_;
  QComboBox* method_;
  QLabel* error_;
  std::optional<model::StandardForm> form_;
};

}  // namespace window
