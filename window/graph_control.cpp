/*
 * Keeps the path of tableaus and turns it into what the graph window presents. News from Teaching
 * arrives in shown, which updates the action and the path and then calls refresh; the fractions
 * switch and open call refresh too. With no shown tableau in force, refresh replaces the path by
 * one built from the sheet. A failure on the way becomes a reason text for the window, not an
 * error for the caller.
 */
#include "window/graph_control.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "core/error.h"
#include "graph/path.h"
#include "graph/picture.h"
#include "tableau/exact_simplex.h"
#include "teach/sheet_state.h"
#include "window/form.h"
#include "window/graph_window.h"
#include "window/grid_view.h"
#include "window/teaching.h"

namespace window {
namespace {

// A build whose messages nobody is to see.
struct QuietDialogs final : core::UserDialogs {
  void showMessage(const std::string&) override {}
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
};

}  // namespace

// The form is the QObject parent and so deletes this object, and the action with it. The grids and
// the "fractions" action are looked up by search, so they must exist before this runs.
GraphControl::GraphControl(TForm1& form, Teaching& teaching)
    : QObject(&form), form_(form), teaching_(teaching), action_(new QAction("Graph", this)) {
  setObjectName("graphControl");
  action_->setObjectName("graph");
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  // Adding the action to the form itself lets the shortcut work without a context menu being open.
  form_.addAction(action_);
  for (GridView* grid : form_.findChildren<GridView*>()) {
    // Shows the disabled item's tooltip, which says why.
    grid->menu()->setToolTipsVisible(true);
  }
  form_.addGridMenuAction(action_);
  connect(action_, &QAction::triggered, this, &GraphControl::open);
  connect(&teaching_, &Teaching::shownTableauChanged, this, &GraphControl::shown);
  if (auto* fractions = form_.findChild<QAction*>("fractions")) {
    // Queued, so refresh runs after the direct handlers of the toggle and reads the state they
    // leave.
    connect(fractions, &QAction::toggled, this, &GraphControl::refresh, Qt::QueuedConnection);
  }
  // Sets the action's first state from the spinners; with no window yet, refresh returns at once.
  shown(nullptr, nullptr);
}

void GraphControl::updateAction(int numR, int numS) {
  const bool two = graph::nonBasicCount(numR, numS) == 2;
  action_->setEnabled(two);
  const QString why = two ? QString("The feasible region and the path of the steps")
                          : QString::fromStdString(graph::noPictureReason(numR, numS));
  action_->setToolTip(why);
  action_->setStatusTip(why);
}

void GraphControl::shown(const lp::Program* program, const tableau::ExactTableau* tableau) {
  // Both pointers are needed; if either is null, no tableau counts as shown.
  inForce_ = program && tableau;
  if (inForce_) {
    updateAction(program->numR, program->numS);
    if (graph::nonBasicCount(program->numR, program->numS) == 2) {
      graph::followPath(path_, tableau::startingTableau(*program), *tableau);
    } else {
      // Drops the path of an earlier problem, which cannot be pictured together with this one.
      path_.clear();
    }
  } else {
    // path_ stays as it is here; refresh clears it when it next runs with the window visible.
    updateAction(form_.sheet().UpDownR.position(), form_.sheet().UpDownS.position());
  }
  refresh();
}

void GraphControl::refresh() {
  if (!window_ || !window_->isVisible()) return;
  const bool fractions = teaching_.fractions();
  std::optional<graph::Picture> picture;
  QString reason;
  try {
    if (!inForce_) {
      // The sheet as "Simplex method" would start from it.
      QuietDialogs quiet;
      // Cleared before the build, so that a build that fails or throws leaves no old path to draw.
      path_.clear();
      if (auto built = teach::buildOnCopy(form_.sheet(), quiet, form_.separator(), form_.tableau().pricing)) {
        path_.push_back(built->exact);
      } else {
        reason = "The sheet's basis is not complete.";
      }
    }
    if (!path_.empty()) {
      // The plane comes from the first tableau, so that the whole path is drawn in the same
      // coordinates.
      const tableau::ExactTableau& start = path_.front();
      if (const auto plane = graph::planeOf(start)) {
        // The "unbounded" mark goes along the proving column when the
        // current tableau proves it.
        std::optional<lp::Outcome> outcome;
        // Caught here, an error costs only the verdict; the outer handler would give up the whole
        // picture.
        try {
          const tableau::NextStep next = tableau::nextStep(path_.back(), form_.tableau().pricing);
          if (!next.step) outcome = next.outcome;
        } catch (const core::Error&) {
          // A basis that is not one has no verdict.
        }
        picture = graph::pictureOf(*plane, path_, outcome);
      } else {
        reason = QString::fromStdString(graph::noPictureReason(start.numR, start.numS));
      }
    }
  } catch (const core::Error& e) {
    reason = "The sheet does not hold a problem that builds: " +
             QString::fromStdString(core::errorDisplayText(e.message()));
  }
  // Reached after failures as well, so the window does not go on showing an earlier picture.
  window_->present(picture, reason, fractions, form_.separator());
}

void GraphControl::open() {
  // The place is chosen only when the window is made; later openings leave it where the user moved
  // it.
  if (!window_) {
    window_ = new GraphWindow(&form_);
    // Beside the main window: on its right where the screen has room, else on its left.
    const QRect main = form_.frameGeometry();
    const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    QPoint at = main.topRight() + QPoint(8, 0);
    // With the main window from x 900 to 1500, a graph window 520 wide and the screen ending at
    // 1919, 1508 + 520 is too far, so x becomes 900 - 520 - 8 = 372.
    if (at.x() + window_->width() > room.right()) at.setX(std::max(room.left(), main.left() - window_->width() - 8));
    // std::clamp needs an upper bound no lower than the lower one; the inner max ensures this when
    // the window is taller than the screen.
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - window_->height())));
    window_->move(at);
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
  // Must follow show, because refresh does nothing for a hidden window.
  refresh();
}

}  // namespace window
