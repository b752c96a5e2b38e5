// A stand-in for the user: records every message and answers the open and save dialogs.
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
  std::optional<std::string> askSaveFileName(const std::string& initialFolder) override {
    askedSaveFolders.push_back(initialFolder);
    return fileToSave;
  }

  std::vector<std::string> messages;
  std::vector<std::string> askedFolders;
  std::optional<std::string> fileToOpen;
  std::vector<std::string> askedSaveFolders;
  std::optional<std::string> fileToSave;
  std::function<void(const std::string&)> onMessage;  // runs while a box would be open
};
