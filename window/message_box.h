// The two ways the window tells the user something: a message, and the error
// box. Both are modal message boxes (alerts to assistive technology, which
// reads their text as they open), centred on the screen, captioned with the
// application's title, word-wrapped at half the screen's width, with one "OK"
// button that Enter and Esc both press. A message has no icon; the error box
// has the stop icon.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace window {

// The application's title: the program file's name up to its first period,
// every character after the first in lower case.
//   titleFromProgramFile("Simplex")      -> "Simplex"
//   titleFromProgramFile("SIMPLEX.bin")  -> "Simplex"
[[nodiscard]] QString titleFromProgramFile(const QString& fileName);
// The title of this process.
[[nodiscard]] QString applicationTitle();

enum class BoxKind { Message, Error };

// What a box may say besides its text, and where it stands.
struct BoxMore {
  QString informative;  // a line under the text (QMessageBox's informative text)
  QString details;      // behind "Show Details..." (its detailed text)
  // The top left of the box's frame for the frame's size; empty: centred.
  std::function<QPoint(QSize)> place;
  // The box blocks nothing by itself (the caller keeps the parent's window
  // from input) and still returns only once it is closed, so that the
  // parent window can be closed while it is open.
  bool modeless = false;
};

// Shows the box and returns once it is closed. The parent's box of that
// kind is made at its first showing and kept for the next, which only
// changes its texts and place.
void showBox(QWidget* parent, BoxKind kind, const QString& text, const BoxMore& more = {});

// The box a command waits on: the modal one, or else a message or error box
// shown modeless over long work; nullptr when there is none.
[[nodiscard]] QWidget* openBox();

// Makes the parent's boxes now, and their windows on the display, so that
// even the first box opens at once.
void prepareBoxes(QWidget* parent);

}  // namespace window
