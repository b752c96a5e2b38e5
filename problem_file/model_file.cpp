/*
 * Tells which format a file is in and parses the model formats into a model::Model. readModel
 * takes at most the first 64 KiB and lets formatOf decide, by the name's ending and then by the
 * first non-blank lines. For a problem file it returns nothing; otherwise it reads the file again
 * in full through readTextFile and hands the text to parseModel. Both reads open the path anew
 * through openProblemFile, so anything but a regular file is refused with an exception.
 */
#include "problem_file/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/error.h"
#include "model/lp_reader.h"
#include "problem_file/loader.h"
#include "model/mps_reader.h"
#include "model/textbook.h"
#include "problem_file/io_error.h"

namespace problem_file {
namespace {

constexpr std::size_t kMaxModelFile = 4u << 20;

// `ending` must be given in lower case, since only the name's characters are folded: "A.LP"
// matches ".lp".
bool endsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const auto tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The line at `at` without its line end, and `at` moved past it.
std::string_view lineAt(std::string_view text, std::size_t& at) {
  const std::size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(at, end - at);
  // Without a final newline this lands one past the text, so callers test at < text.size() before
  // calling again; substr would throw there.
  at = end + 1;
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  return line;
}

}  // namespace

FileFormat formatOf(std::string_view fileName, std::string_view text) {
  if (endsWith(fileName, ".lp")) return FileFormat::Lp;
  if (endsWith(fileName, ".mps")) return FileFormat::Mps;
  std::size_t at = 0;
  std::string_view line;
  while (at < text.size() && (line = lineAt(text, at)).empty()) {}
  if (line.empty()) return FileFormat::ProblemFile;
  if (line.front() == '\\') return FileFormat::Lp;
  if (line.front() == '*') return FileFormat::Mps;
  const std::string word = lower(line.substr(0, std::min(line.find_first_of(" \t"), line.size())));
  if (word == "name" || word == "rows" || word == "objsense") return FileFormat::Mps;
  if (model::looksLikeTextbook(text.substr(0, at))) return FileFormat::Textbook;
  const bool alone = word.size() == line.size();
  if (alone && (word == "maximize" || word == "minimize" || word == "maximum" || word == "minimum")) {
    return FileFormat::Lp;
  }
  // A lone "max" also opens a problem file, so the next non-blank line decides: "2 4" starts with
  // a digit and stays a problem file, "obj: 3 x" is Lp. With no such line, the '0' keeps it a
  // problem file.
  if (alone && (word == "max" || word == "min")) {
    std::string_view next;
    while (at < text.size() && (next = lineAt(text, at)).empty()) {}
    const unsigned char c = next.empty() ? '0' : static_cast<unsigned char>(next.front());
    if (!std::isdigit(c) && c != '-' && c != '+' && c != '.' && c != '$') return FileFormat::Lp;
  }
  return FileFormat::ProblemFile;
}

namespace {

// At most `limit` bytes of the file; with `refuseLonger`, a longer file is
// an error instead of being cut there.
std::string readFile(const std::string& path, std::size_t limit, bool refuseLonger) {
  const int fd = openProblemFile(path);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may overwrite errno.
      const int errnum = errno;
      ::close(fd);
      throw core::Error(ioErrorText(errnum));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Tested after each block, so the text outgrows the limit by at most one buffer; a file of
    // exactly `limit` bytes passes.
    if (text.size() > limit) {
      ::close(fd);
      if (refuseLonger) throw core::Error("The file is larger than 4 MiB");
      text.resize(limit);
      return text;
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

std::string readTextFile(const std::string& path) { return readFile(path, kMaxModelFile, true); }

model::Model parseModel(std::string_view text, FileFormat format) {
  switch (format) {
    case FileFormat::Lp: return model::parseLp(text);
    case FileFormat::Mps: return model::parseMps(text);
    case FileFormat::Textbook:
    case FileFormat::ProblemFile: break;
  }
  // ProblemFile would land here too, but readModel returns before passing it.
  return model::parseTextbook(text);
}

std::optional<model::Model> readModel(const std::string& path) {
  // The first lines tell the format; a problem file is left to its own
  // reader, whatever its length.
  const FileFormat format = formatOf(path, readFile(path, 64u << 10, false));
  if (format == FileFormat::ProblemFile) return std::nullopt;
  return parseModel(readTextFile(path), format);
}

}  // namespace problem_file
