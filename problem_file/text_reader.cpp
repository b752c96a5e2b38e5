#include "problem_file/text_reader.h"

#include <unistd.h>

#include <cerrno>

#include "core/error.h"
#include "number_text/exact_text.h"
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
  if (bytesRead_ >= kMaxProblemBytes) throw invalidInput();
  buffer_.resize(kChunk);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw core::Error(ioErrorText(errno));
  buffer_.resize(static_cast<std::size_t>(got));
  bytesRead_ += static_cast<std::uint64_t>(got);
  pos_ = 0;
  if (got == 0) ended_ = true;
  return got > 0;
}

bool TextReader::ensure(std::size_t n) {
  while (buffer_.size() - pos_ < n && !ended_) {
    // The bytes still ahead go first, then the next chunk after them.
    std::vector<char> ahead(buffer_.begin() + static_cast<std::ptrdiff_t>(pos_), buffer_.end());
    const bool more = fill();
    ahead.insert(ahead.end(), buffer_.begin(), buffer_.end());
    buffer_ = std::move(ahead);
    pos_ = 0;
    if (!more) break;
  }
  return buffer_.size() - pos_ >= n;
}

void TextReader::skipByteOrderMark() {
  ensure(3);
  const auto byte = [&](std::size_t k) {
    return pos_ + k < buffer_.size() ? static_cast<unsigned char>(buffer_[pos_ + k]) : -1;
  };
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    pos_ += 3;
    return;
  }
  const bool utf16Mark = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF);
  if (utf16Mark || byte(0) == 0 || byte(1) == 0) throw invalidInput();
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
  if (c == '\n') ++line_;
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
  tokenNumber_ = tokenLine_ == line_ ? tokenNumber_ + 1 : 1;
  tokenLine_ = line_;
  std::string text;
  while (text.size() < maxLength && peek() > ' ') text += static_cast<char>(get());
  return text;
}

TokenError::TokenError(int line, int number, const std::string& token)
    : core::Error("Invalid numeric input"),
      where_("Line " + std::to_string(line) + ", number " + std::to_string(number) + ": '" + token + "'.") {}

namespace {

// Runs `read` on the token just taken; its "Invalid numeric input" becomes
// the TokenError that says where the token stands.
template <typename Read>
auto located(const TextReader& reader, const std::string& token, Read&& read) {
  try {
    return read();
  } catch (const core::Error& e) {
    if (e.message() != invalidInput().message()) throw;
    throw TokenError(reader.tokenLine(), reader.tokenNumber(), token);
  }
}

}  // namespace

std::int32_t readInteger(TextReader& reader) {
  const auto text = reader.token(32);
  if (!text) return 0;
  const auto value = number_text::tryTextToInt(*text);
  if (!value) throw TokenError(reader.tokenLine(), reader.tokenNumber(), *text);
  return *value;
}

namespace {

// The token in the C locale's plain form, with every part present
// ("-.5e3" -> "-0.50e3"); throws "Invalid numeric input" for any other token.
struct PlainReal {
  bool negative = false;
  std::string digits;    // integer and fraction digits together
  std::size_t fraction = 0;  // how many of them follow the point
  long exponent = 0;
  std::string text;
};

PlainReal plainReal(const std::string& s) {
  PlainReal r;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    r.negative = s[i] == '-';
    r.text += s[i++];
  }
  r.text += '0';
  while (i < s.size() && isDigit(s[i])) r.digits += s[i], r.text += s[i++];
  r.text += '.';
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) r.digits += s[i], ++r.fraction, r.text += s[i++];
  }
  r.text += '0';
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    r.text += 'e';
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negativeExponent = s[i] == '-';
      r.text += s[i++];
    }
    const std::size_t first = i;
    while (i < s.size() && isDigit(s[i])) {
      // Beyond any exponent a double can take; the conversion then fails or gives 0.
      if (r.exponent < 100000) r.exponent = r.exponent * 10 + (s[i] - '0');
      r.text += s[i++];
    }
    if (i == first) throw invalidInput();
    if (negativeExponent) r.exponent = -r.exponent;
  }
  if (i != s.size()) throw invalidInput();
  return r;
}

// A token "p/q": an optional sign, digits, "/", digits, in lowest terms.
// Nothing when the token has no "/"; "Invalid numeric input" for any other
// token with one, and for a zero denominator.
std::optional<mpq_class> fraction(const std::string& s) {
  const std::size_t slash = s.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::size_t first = s[0] == '+' || s[0] == '-' ? 1 : 0;
  auto allDigits = [&](std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t k = from; k < to; ++k) {
      if (!isDigit(s[k])) return false;
    }
    return true;
  };
  if (!allDigits(first, slash) || !allDigits(slash + 1, s.size())) throw invalidInput();
  const mpz_class q(s.substr(slash + 1), 10);
  if (q == 0) throw invalidInput();
  mpq_class value(mpz_class(s.substr(first, slash - first), 10), q);
  value.canonicalize();
  return s[0] == '-' ? mpq_class(-value) : value;
}

}  // namespace

double readReal(TextReader& reader) {
  const auto text = reader.token(kRealTokenLength);
  if (!text) return 0;
  return located(reader, *text, [&] {
    if (const auto q = fraction(*text)) return number_text::nearestDouble(*q);
    return number_text::storeDouble(number_text::plainTextToFloat(plainReal(*text).text));
  });
}

namespace {

mpq_class exactReal(const std::optional<std::string>& text) {
  // No fraction of 64 bytes lies beyond the double range or below it.
  if (const auto q = fraction(*text)) return *q;
  const PlainReal r = plainReal(*text);
  // The double conversion decides the failures and what counts as 0, as readReal.
  if (number_text::storeDouble(number_text::plainTextToFloat(r.text)) == 0) return 0;
  mpz_class mantissa(r.digits.empty() ? std::string("0") : r.digits, 10);
  const long scale = r.exponent - static_cast<long>(r.fraction);
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
  mpq_class value = scale < 0 ? mpq_class(mantissa, power) : mpq_class(mantissa * power);
  value.canonicalize();
  return r.negative ? mpq_class(-value) : value;
}

}  // namespace

mpq_class readExactReal(TextReader& reader) {
  const auto text = reader.token(kRealTokenLength);
  if (!text) return 0;
  return located(reader, *text, [&] { return exactReal(text); });
}

}  // namespace problem_file
