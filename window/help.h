// Help: the tooltips of the controls, the help window that F1 opens over
// the pages shipped inside the program (help/*.html, a Qt resource), and the
// question asked before a changed problem is closed.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace window {

// Gives every control of the main window its tooltip (the objective row and
// the value box get theirs from the type of optimisation). The controls are
// found by their names.
void setToolTips(QWidget* form);

// Opens the help window at `page` ("index.html", "convention.html", ...),
// or brings it to the front there. The window, "HelpWindow", is made at its
// first opening and kept by `parent`; Esc closes it.
QWidget* showHelp(QWidget* parent, const QString& page = "index.html");

// The pages of the help, in the order of its contents.
[[nodiscard]] QStringList helpPages();

enum class CloseAnswer { Save, Discard, Cancel };

// "Save the problem before closing?" with Save, Discard and Cancel (Esc).
[[nodiscard]] CloseAnswer askSaveBeforeClosing(QWidget* parent);

}  // namespace window
