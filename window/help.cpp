/*
 * Puts tooltips on a form's controls, runs one help window per parent and asks the question before
 * closing. Widgets are tied together by object name rather than by stored pointers: the tooltip
 * table finds its controls that way, and the help window and its browser are found again that way
 * at each later call. Renaming any of them therefore means changing the matching string here.
 */
#include "window/help.h"

#include <QAbstractButton>
#include <QDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "window/message_box.h"

// The resource is compiled into the window's library; naming its
// initialiser keeps the linker from dropping it.
static void initHelpResource() { Q_INIT_RESOURCE(help); }

namespace window {

void setToolTips(QWidget* form) {
  const struct {
    const char* name;
    const char* tip;
  } tips[] = {
      {"StringGrid1", "The constraints: row i, column xj holds the coefficient a_ij. Ctrl+P pivots on the "
                      "current cell; Delete empties the selected cells."},
      {"StringGrid2", "The basis: the index k of the variable xk basic in each row."},
      {"StringGrid4", "The right-hand sides b_i of the rows."},
      {"Button1", "Load problem (Ctrl+O): read a problem file into the sheet."},
      {"Button2", "Save input: write the problem on the sheet to a file (.lp, .mps or the problem file)."},
      {"Button3", "Simplex method (Ctrl+Enter): solve step by step, each step in a \"Steps\" box."},
      {"Button4", "clear: not in use."},
      {"Button5", "Save solution: write the worked solution of the last solve (.tex, .html, .csv or text)."},
      {"pocR", "Number of constraints, 2 to 20: Up and Down change it; type a number and press Enter."},
      {"PocS", "Number of variables, 2 to 20: Up and Down change it; type a number and press Enter."},
      {"UpDownR", "Number of constraints: the arrows change it by one."},
      {"UpDownS", "Number of variables: the arrows change it by one."},
      {"RadioGroup1", "Type of optimisation: minimise or maximise z."},
      {"RadioGroup1Item0", "Minimise z."},
      {"RadioGroup1Item1", "Maximise z."},
      {"CheckBox1", "Tables: not in use."},
      {"Memo1", "The solution: x[k]=value for each basic variable, or \"No optimal solution\" and why."},
  };
  for (const auto& t : tips) {
    // The search goes through all levels below the form. A name that matches no widget is passed
    // over silently, so a renamed control simply loses its tooltip.
    if (auto* w = form->findChild<QWidget*>(t.name)) w->setToolTip(t.tip);
  }
}

QStringList helpPages() {
  return {"index.html", "sheet.html", "convention.html", "steps.html", "teaching.html", "keyboard.html",
          "files.html"};
}

QWidget* showHelp(QWidget* parent, const QString& page) {
  // The helper stands at file scope because Q_INIT_RESOURCE declares a function, which inside this
  // namespace would be looked up as a member of it.
  initHelpResource();
  // Closing the dialog only hides it, so a later call finds it here with its size and browser
  // history kept.
  auto* window = parent->findChild<QWidget*>("HelpWindow", Qt::FindDirectChildrenOnly);
  if (!window) {
    // A dialog that leaves the window usable; Esc closes it.
    window = new QDialog(parent, Qt::Window);
    window->setObjectName("HelpWindow");
    window->setWindowTitle(applicationTitle() + " help");
    window->setAccessibleName("Help");
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("helpBrowser");
    browser->setAccessibleName("Help page");
    browser->setSearchPaths({":/help"});
    browser->setOpenExternalLinks(false);
    (new QVBoxLayout(window))->addWidget(browser);
    window->resize(560, 480);
  }
  // Looked up by name because a reused window skips the block above, where the browser is made;
  // both strings must stay equal.
  auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
  // For "sheet.html" this loads qrc:/help/sheet.html.
  browser->setSource(QUrl("qrc:/help/" + page));
  window->show();
  // A window already open behind others is not brought forward by show() alone.
  window->raise();
  window->activateWindow();
  browser->setFocus();
  return window;
}

CloseAnswer askSaveBeforeClosing(QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName("CloseBox");
  box.setWindowTitle(applicationTitle());
  box.setIcon(QMessageBox::Question);
  box.setText("Save the problem before closing?");
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return CloseAnswer::Save;
    case QMessageBox::Discard: return CloseAnswer::Discard;
    // Esc and the title bar's close button also end here, so changes are given up only on an
    // explicit Discard.
    default: return CloseAnswer::Cancel;
  }
}

}  // namespace window
