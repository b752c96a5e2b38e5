// Fuzz target: a problem file's bytes, loaded into a started sheet and shown,
// as "Load problem" does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "problem_file/loader.h"
#include "tableau/display.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sheet::Sheet s;
  sheet::FormCreate(s);
  tableau::Tableau t;
  try {
    problem_file::TextReader reader(bytes);
    problem_file::showProgram(problem_file::readProgram(reader), t, s, ",");
    tableau::Button3Click(t, s, dialogs, ",");
  } catch (const core::Error&) {
    // a refused file or problem: the texts are checked by the unit tests
  }
  return 0;
}
