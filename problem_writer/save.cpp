/*
 * Turns a program or a worked solution into text and writes it to the file the user names. The
 * commands that save a problem meet in saveProblem, where the ending of the name alone picks the
 * format. The whole text is built before writeFileAtomically is called, so an exception while
 * formatting leaves the target untouched.
 */
#include "problem_writer/save.h"

#include <algorithm>
#include <cctype>

#include "problem_file/loader.h"
#include "problem_file/sheet_reader.h"
#include "problem_writer/atomic_file.h"
#include "problem_writer/problem_formats.h"
#include "problem_writer/solution_formats.h"

namespace problem_writer {
namespace {

// `ending` must be in lower case, since only the characters of `name` are folded.
bool endsWith(std::string_view name, std::string_view ending) {
  // For a shorter name the subtraction below would wrap round and substr would throw.
  if (name.size() < ending.size()) return false;
  const auto tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

ProblemFormat problemFormatFor(std::string_view fileName) {
  if (endsWith(fileName, ".lp")) return ProblemFormat::CplexLp;
  if (endsWith(fileName, ".mps")) return ProblemFormat::FreeMps;
  // "plan", "plan.txt" and "plan.lp.bak" all end up here.
  return ProblemFormat::LoadFormat;
}

void saveProblem(const std::string& path, const lp::Program& p) {
  std::string text;
  // A new format needs its own case, or `text` stays empty.
  switch (problemFormatFor(path)) {
    case ProblemFormat::CplexLp: text = cplexLpText(p); break;
    case ProblemFormat::FreeMps: text = freeMpsText(p); break;
    case ProblemFormat::LoadFormat: text = loadFormatText(p); break;
  }
  writeFileAtomically(path, text);
}

void saveSolution(const std::string& path, const tableau::WorkedSolution& ws, bool fractions) {
  // Solutions have their own endings: "plan.lp" gives plain text here.
  writeFileAtomically(path, workedSolutionText(ws, solutionFormatFor(path), fractions));
}

void Button2Click(sheet::Sheet& sheet, core::UserDialogs& dialogs, std::string_view separator) {
  const lp::Program p = problem_file::readSheet(sheet, separator);
  const auto path = dialogs.askSaveFileName(problem_file::workingFolder());
  if (!path) return;
  saveProblem(*path, p);
}

void saveProblemAs(const lp::Program& p, core::UserDialogs& dialogs) {
  const auto path = dialogs.askSaveFileName(problem_file::workingFolder());
  if (!path) return;
  saveProblem(*path, p);
}

void Button5Click(const tableau::WorkedSolution& ws, core::UserDialogs& dialogs, bool fractions) {
  const auto path = dialogs.askSaveFileName(problem_file::workingFolder());
  if (!path) return;
  saveSolution(*path, ws, fractions);
}

}  // namespace problem_writer
