// The one failure type of the system.
//
// A failure ends the command that is running (a bad number in a cell, a file
// that cannot be read, a basis that cannot be one). It carries the exact text
// the user is shown; the window catches it once, at the top of every handler,
// and shows it in its error box. Outcomes of a solve are never failures.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole text, also past a NUL that a cell or a file may hold.
  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The text the error box shows for `message`: a period is appended unless the
// message is empty or already ends with a period or with a character whose
// code is below the period's (a blank, a closing parenthesis, ...).
//   errorDisplayText("File not found")                -> "File not found."
//   errorDisplayText("List index out of bounds (-1)") -> "List index out of bounds (-1)"
//   errorDisplayText("Done.")                         -> "Done."
[[nodiscard]] std::string errorDisplayText(const std::string& message);

}  // namespace core
