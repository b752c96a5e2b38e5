// Reading a problem file's text: lines and number tokens.
//
// The file is 8-bit text. Lines end with LF or CR LF; a CR that is not
// followed by LF is no line end. A Ctrl-Z byte (26) ends the file. A number
// token is the run of bytes above 32 that follows any bytes of 32 or below
// (blank, tab, CR, LF, NUL, other control bytes), cut at a maximal length
// whose rest is the next token.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace problem_file {

class TextReader {
 public:
  // Reads the bytes of `data`.
  explicit TextReader(std::string_view data);
  // Reads from the open file descriptor `fd`, which stays the caller's.
  explicit TextReader(int fd);

  // The text up to the next LF (CRs dropped), of which only the first `keep`
  // bytes are kept; moves to the start of the next line.
  std::string readLine(std::size_t keep);
  // Moves past the next LF, or to the end.
  void skipLine();
  // The next token of at most `maxLength` bytes; nothing at the end of the file.
  std::optional<std::string> token(std::size_t maxLength);

  // Where the last token began: its line (from 1) and its place among the
  // tokens that began on that line (from 1).
  [[nodiscard]] int tokenLine() const { return tokenLine_; }
  [[nodiscard]] int tokenNumber() const { return tokenNumber_; }

  // At the start of the text: skips a UTF-8 byte-order mark (EF BB BF), as
  // some editors write one before "max". Throws core::Error "Invalid numeric
  // input" for a text in UTF-16 (or UTF-32): a byte-order mark FF FE or
  // FE FF, or a NUL byte among the first two.
  void skipByteOrderMark();

  // How many bytes it has taken from the file descriptor.
  [[nodiscard]] std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  int peek();
  int get();
  bool fill();
  // Reads on until `n` bytes lie ahead, or the file ends; whether they do.
  bool ensure(std::size_t n);

  int line_ = 1;
  int tokenLine_ = 0;
  int tokenNumber_ = 0;

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::uint64_t bytesRead_ = 0;
};

// "Invalid numeric input" for a token of the file, with where it stands:
// where() is "Line 5, number 3: 'abc'." (the token's line, its place on that
// line, and its text), for the error box's second line.
class TokenError : public core::Error {
 public:
  TokenError(int line, int number, const std::string& token);
  [[nodiscard]] const std::string& where() const { return where_; }

 private:
  std::string where_;
};

// The most bytes a reader takes from a file descriptor: far more than the
// text of any problem of the largest size, with comments, so that a file that
// is no problem file (a large binary, gigabytes of blanks) fails with
// "Invalid numeric input" once they are read, instead of being read to its
// end.
inline constexpr std::uint64_t kMaxProblemBytes = 1 << 20;

// A whole number token: read from at most 32 bytes; an optional sign, then
// decimal digits within 32 bits, or after "$", "x", "X", "0x", "0X" at most 8
// significant hex digits as a two's complement value. At the end of the file
// it reads 0. Throws TokenError ("Invalid numeric input") otherwise.
[[nodiscard]] std::int32_t readInteger(TextReader& reader);

// The most bytes a real number token is read from; the rest of a longer run
// is the next token.
inline constexpr std::size_t kRealTokenLength = 64;

// A real number token: read from at most 64 bytes; an optional sign, optional
// digits, optionally "." and digits, optionally "E"/"e", a sign and at least
// one digit. Either side of the point may be empty: ".5" is 0.5, "5." is 5,
// "." and "e5" are 0. The point is always ".". Or a fraction "p/q": an
// optional sign, digits, "/", digits, nothing else ("-2/6" is -1/3; "1/0",
// "1/", "/2", "1.5/2" and "1/-2" are refused). At the end of the file it
// reads 0. Throws TokenError ("Invalid numeric input") for any other token
// (a zero denominator too) and "Floating point overflow" for a value beyond
// the 64-bit range.
[[nodiscard]] double readReal(TextReader& reader);

// The same token, by the same rules and with the same failures, read as the
// exact value it spells ("0.1" -> 1/10, "1/3" -> 1/3); a value that the
// 64-bit float takes as 0 (such as 1e-400) reads as 0.
[[nodiscard]] mpq_class readExactReal(TextReader& reader);

}  // namespace problem_file
