// What the core needs of the user's side of the screen.
//
// The commands tell the user something (a modal message that must be closed
// before the command goes on) or ask for a file to open or to save to. The window implements
// this with real dialogs; the tests implement it with a recorder.
#pragma once

#include <optional>
#include <string>

namespace core {

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // Shows `text` in a modal box with one OK button and returns once the user
  // has closed it.
  virtual void showMessage(const std::string& text) = 0;

  // Asks for a file to open, starting in `initialFolder`. Returns the chosen
  // path, or nothing when the user cancels.
  [[nodiscard]] virtual std::optional<std::string> askOpenFileName(
      const std::string& initialFolder) = 0;

  // Asks for a file to save to, starting in `initialFolder`; asks the user
  // before an existing file is chosen. Returns the chosen path, or nothing
  // when the user cancels. A front end without such a dialog cancels.
  [[nodiscard]] virtual std::optional<std::string> askSaveFileName(
      const std::string& /*initialFolder*/) {
    return std::nullopt;
  }
};

}  // namespace core
