// The "Sensitivity" dialog: the shadow prices and ranges of the constraints
// and the values, reduced costs and cost ranges of the variables at an
// optimum, in two read-only tables named "Constraints" and "Variables" for
// assistive technology (teach/sensitivity.h computes them).
#pragma once

#include <QDialog>

#include "teach/sensitivity.h"

class QTableWidget;

namespace window {

class SensitivityDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SensitivityDialog(QWidget* parent);

  // Fills both tables from `s`, written in `style`, and opens (modal to the
  // window, not waiting).
  void present(const teach::Sensitivity& s, const teach::NumberStyle& style);

  [[nodiscard]] QTableWidget* constraints() const { return constraints_; }
  [[nodiscard]] QTableWidget* variables() const { return variables_; }

 private:
  QTableWidget* constraints_;
  QTableWidget* variables_;
};

}  // namespace window
