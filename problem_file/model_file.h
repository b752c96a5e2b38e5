// Reading a model file: textbook text, CPLEX LP or MPS, told apart from the
// problem file format of loader.h.
//
// The format is picked by the name (".lp", ".mps", any case), else by the
// first keyword of the text:
//   "\" (an LP comment), or a first word "Maximize", "Minimize",
//   "Maximum" or "Minimum" alone on its line                    -> LP
//   a first word "NAME", "ROWS" or "OBJSENSE", or a comment "*"  -> MPS
//   "max" or "min" (or a long form) followed, on that line, by
//   the objective                                               -> textbook
//   "max" or "min" alone, the next line not starting a number   -> LP
//   anything else                                               -> the problem file format
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/model.h"

namespace problem_file {

enum class FileFormat { ProblemFile, Textbook, Lp, Mps };

[[nodiscard]] FileFormat formatOf(std::string_view fileName, std::string_view text);

// The whole text of a regular file, at most 4 MiB. Throws core::Error with
// the file error's text ("File not found", "Not a regular file",
// "The file is larger than 4 MiB").
[[nodiscard]] std::string readTextFile(const std::string& path);

// The model a file holds, or nothing when it is in the problem file format
// (told by its first 64 KiB, so that a problem file of any length goes to
// its own reader).
// Throws model::ParseError or core::Error as its reader does.
[[nodiscard]] std::optional<model::Model> readModel(const std::string& path);

// The model in `text` of format `format` (not ProblemFile).
[[nodiscard]] model::Model parseModel(std::string_view text, FileFormat format);

}  // namespace problem_file
