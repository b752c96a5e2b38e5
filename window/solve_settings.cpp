/*
 * Keeps the chosen pivot rule in step in three places: the pricing_ member, the checked menu item
 * and the stored setting. The constructor reads the setting once; after that a click on an item
 * and a direct call both go through setPricing.
 */
#include "window/solve_settings.h"

#include <QAction>
#include <QActionGroup>
#include <QSettings>

namespace window {
namespace {

const char* const kRuleKey = "solve/rule";

QSettings settings() { return QSettings("Simplex", "Simplex"); }

}  // namespace

SolveSettings::SolveSettings(QObject* parent) : QObject(parent), rules_(new QActionGroup(this)) {
  largest_ = new QAction("Pivot rule: Largest coefficient", this);
  largest_->setObjectName("ruleLargestCoefficient");
  steepest_ = new QAction("Pivot rule: Steepest edge", this);
  steepest_->setObjectName("ruleSteepestEdge");
  for (QAction* action : {largest_, steepest_}) {
    action->setCheckable(true);
    rules_->addAction(action);
  }
  // Checking one item unchecks the other, so setPricing only has to check the new one.
  rules_->setExclusive(true);
  pricing_ = settings().value(kRuleKey).toString() == "steepest-edge" ? tableau::Pricing::SteepestEdge
                                                                       : tableau::Pricing::LargestCoefficient;
  (pricing_ == tableau::Pricing::SteepestEdge ? steepest_ : largest_)->setChecked(true);
  // triggered comes from the user's click and not from setChecked, so the setChecked inside
  // setPricing does not call setPricing again.
  connect(largest_, &QAction::triggered, this, [this] { setPricing(tableau::Pricing::LargestCoefficient); });
  connect(steepest_, &QAction::triggered, this, [this] { setPricing(tableau::Pricing::SteepestEdge); });
}

void SolveSettings::setPricing(tableau::Pricing pricing) {
  pricing_ = pricing;
  (pricing == tableau::Pricing::SteepestEdge ? steepest_ : largest_)->setChecked(true);
  settings().setValue(kRuleKey, pricing == tableau::Pricing::SteepestEdge ? "steepest-edge" : "largest-coefficient");
}

}  // namespace window
