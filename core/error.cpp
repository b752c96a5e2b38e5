/*
 * Judges a message by its last byte, read as unsigned so non-ASCII endings get periods.
 */
#include "core/error.h"

namespace core {

std::string errorDisplayText(const std::string& message) {
  if (message.empty()) return message;
  const auto last = static_cast<unsigned char>(message.back());
  if (last <= static_cast<unsigned char>('.')) return message;
  return message + ".";
}

}  // namespace core
