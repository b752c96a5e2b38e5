// Number text as the user types or pastes it into a cell or the value box:
// at most as long as a number token of the problem file, so that no typed
// number is one a file could not hold (nor one that takes the solve minutes).
#pragma once

#include <QString>
#include <functional>

#include "problem_file/text_reader.h"

class QLineEdit;

namespace window {

inline constexpr qsizetype kMaxNumberText = static_cast<qsizetype>(problem_file::kRealTokenLength);

// The message for a paste that would give `place` a text of `length`
// characters:
//   tooLongPasteText("the value box", 65) ->
//     "Nothing was pasted: a number has at most 64 characters, and the text
//      for the value box would have 65."
[[nodiscard]] QString tooLongPasteText(const QString& place, qsizetype length);

// Bounds what the user puts into `edit` to kMaxNumberText characters,
// whether typed, pasted or dropped; a longer text that the program wrote
// (an exact value after a step) may be shortened but never lengthened. A
// paste by key or by the context menu that would go beyond the bound is
// refused, nothing of it stored, with the message naming `place()`; a
// paste by other means (the middle button) is refused without one.
// `deferMessage` shows the message after the event instead of during it,
// for an editor that closes when the message box takes the focus.
void boundNumberInput(QLineEdit* edit, std::function<QString()> place, bool deferMessage = false);

}  // namespace window
