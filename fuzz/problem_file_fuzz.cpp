// Fuzz target: a problem file's bytes, loaded into a started sheet and then
// solved, as "Load problem" followed by "Simplex method" would.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/user_dialogs.h"
#include "problem_file/loader.h"
#include "tableau/display.h"
#include "tableau/simplex.h"

namespace {

class NoDialogs : public core::UserDialogs {
 public:
  void showMessage(const std::string&) override {}
  std::optional<std::string> askOpenFileName(const std::string&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sheet::Sheet s;
  sheet::FormCreate(s);
  tableau::Tableau t;
  NoDialogs dialogs;
  try {
    problem_file::TextReader reader(bytes);
    problem_file::showProgram(problem_file::readProgram(reader), t, s, ",");
    tableau::Button3Click(t, s, dialogs, ",");
  } catch (const core::Error&) {
    // a refused file or problem: the texts are checked by the unit tests
  }
  return 0;
}
