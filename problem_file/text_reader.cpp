#include "problem_file/text_reader.h"

#include <unistd.h>

#include <cerrno>

#include "core/error.h"
#include "number_text/number_text.h"
#include "problem_file/io_error.h"

namespace problem_file {
namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;
constexpr std::size_t kChunk = 64 * 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

core::Error invalidInput() { return core::Error("Invalid numeric input"); }

}  // namespace

TextReader::TextReader(std::string_view data) : buffer_(data.begin(), data.end()), ended_(true) {}

TextReader::TextReader(int fd) : fd_(fd) {}

bool TextReader::fill() {
  if (ended_) return false;
  buffer_.resize(kChunk);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw core::Error(ioErrorText(errno));
  buffer_.resize(static_cast<std::size_t>(got));
  pos_ = 0;
  if (got == 0) ended_ = true;
  return got > 0;
}

int TextReader::peek() {
  if (pos_ >= buffer_.size() && !fill()) return kEnd;
  const auto c = static_cast<unsigned char>(buffer_[pos_]);
  if (c == kCtrlZ) {
    ended_ = true;
    buffer_.clear();
    pos_ = 0;
    return kEnd;
  }
  return c;
}

int TextReader::get() {
  const int c = peek();
  if (c != kEnd) ++pos_;
  return c;
}

std::string TextReader::readLine(std::size_t keep) {
  std::string line;
  for (int c = get(); c != kEnd && c != '\n'; c = get()) {
    if (c != '\r' && line.size() < keep) line += static_cast<char>(c);
  }
  return line;
}

void TextReader::skipLine() {
  for (int c = get(); c != kEnd && c != '\n'; c = get()) {
  }
}

std::optional<std::string> TextReader::token(std::size_t maxLength) {
  while (peek() != kEnd && peek() <= ' ') get();
  if (peek() == kEnd) return std::nullopt;
  std::string text;
  while (text.size() < maxLength && peek() > ' ') text += static_cast<char>(get());
  return text;
}

std::int32_t readInteger(TextReader& reader) {
  const auto text = reader.token(32);
  if (!text) return 0;
  const auto value = number_text::tryTextToInt(*text);
  if (!value) throw invalidInput();
  return *value;
}

double readReal(TextReader& reader) {
  const auto text = reader.token(64);
  if (!text) return 0;
  const std::string& s = *text;
  std::size_t i = 0;
  std::string normal;  // the number in the C locale's form, with every part present
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
  normal += '0';
  while (i < s.size() && isDigit(s[i])) normal += s[i++];
  normal += '.';
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) normal += s[i++];
  }
  normal += '0';
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    normal += 'e';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal += s[i++];
    const std::size_t first = i;
    while (i < s.size() && isDigit(s[i])) normal += s[i++];
    if (i == first) throw invalidInput();
  }
  if (i != s.size()) throw invalidInput();
  return number_text::storeDouble(number_text::plainTextToFloat(normal));
}

}  // namespace problem_file
