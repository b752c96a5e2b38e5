// The solve's settings that the grids' context menu offers:
//   "Pivot rule: Largest coefficient"  the textbook rule, the default
//   "Pivot rule: Steepest edge"
// two checkable items of which one is on. The rule is the entering column of
// the primal steps, for "Simplex method", "Pivot here"'s "the method's own
// choice" and the worked solution alike (tableau::Pricing). It is kept in
// QSettings ("Simplex", "Simplex"), key "solve/rule": "largest-coefficient"
// or "steepest-edge"; any other value reads as the default.
#pragma once

#include <QObject>

#include "tableau/exact_simplex.h"

class QAction;
class QActionGroup;

namespace window {

class SolveSettings : public QObject {
  Q_OBJECT

 public:
  explicit SolveSettings(QObject* parent);

  [[nodiscard]] tableau::Pricing pricing() const { return pricing_; }
  // Chooses the rule, checks its item and keeps it in the settings.
  void setPricing(tableau::Pricing pricing);

  [[nodiscard]] QAction* largestCoefficientAction() const { return largest_; }
  [[nodiscard]] QAction* steepestEdgeAction() const { return steepest_; }

 private:
  tableau::Pricing pricing_ = tableau::Pricing::LargestCoefficient;
  QActionGroup* rules_ = nullptr;
  QAction* largest_ = nullptr;
  QAction* steepest_ = nullptr;
};

}  // namespace window
