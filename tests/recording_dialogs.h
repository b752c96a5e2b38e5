// A stand-in for the user: records every message and answers the open dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/user_dialogs.h"

class RecordingDialogs : public core::UserDialogs {
 public:
  void showMessage(const std::string& text) override {
    messages.push_back(text);
    if (onMessage) onMessage(text);
  }
  std::optional<std::string> askOpenFileName(const std::string& initialFolder) override {
    askedFolders.push_back(initialFolder);
    return fileToOpen;
  }

  std::vector<std::string> messages;
  std::vector<std::string> askedFolders;
  std::optional<std::string> fileToOpen;
  std::function<void(const std::string&)> onMessage;  // runs while a box would be open
};
