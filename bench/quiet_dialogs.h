// Dialogs that answer at once and count the "Steps" boxes.
#pragma once

#include <optional>
#include <string>

#include "core/user_dialogs.h"

class QuietDialogs : public core::UserDialogs {
 public:
  void showMessage(const std::string& text) override { steps += text == "Steps"; }
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
  int steps = 0;
};
