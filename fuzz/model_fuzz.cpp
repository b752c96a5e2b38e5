// Fuzz target: a model's text as textbook text, CPLEX LP or MPS (the first
// byte picks which), read, put in standard form and solved by both methods
// for artificial variables, as "--steps MODEL" would.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "model/standard_form.h"
#include "problem_file/model_file.h"
#include "tableau/artificial_simplex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using problem_file::FileFormat;
  const FileFormat formats[] = {FileFormat::Textbook, FileFormat::Lp, FileFormat::Mps};
  const FileFormat format = formats[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    const lp::Program p = model::standardForm(problem_file::parseModel(text, format)).program;
    for (const auto method : {tableau::ArtificialMethod::TwoPhase, tableau::ArtificialMethod::BigM}) {
      tableau::ExactTableau t = tableau::artificialStart(p, method);
      (void)tableau::solveArtificial(t, p, nullptr);
    }
  } catch (const core::Error&) {
    // a refused model: the texts are checked by the unit tests
  }
  return 0;
}
