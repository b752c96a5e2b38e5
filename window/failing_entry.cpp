#include "window/failing_entry.h"

#include <cstdint>
#include <vector>

#include "core/error.h"
#include "number_text/number_text.h"

namespace window {
namespace {

using Control = SheetEntry::Control;

// Whether converting `text` fails with `message`: nullopt when it converts.
std::optional<bool> failsWith(const std::string& message, auto&& convert) {
  try {
    convert();
    return std::nullopt;
  } catch (const core::Error& e) {
    return e.message() == message;
  }
}

}  // namespace

std::optional<SheetEntry> findFailingEntry(sheet::Sheet& sheet, const std::string& message,
                                           std::string_view separator) {
  using number_text::storeDouble;
  using number_text::textToFloat;
  // An empty cell is read as the "0" the build writes into it.
  auto real = [&](const std::string& text) {
    if (!text.empty()) (void)storeDouble(textToFloat(text, separator));
  };
  std::optional<SheetEntry> found;
  // True when the entry decides: it fails (found is set if with `message`).
  auto check = [&](SheetEntry entry, auto&& convert) {
    const std::optional<bool> fails = failsWith(message, convert);
    if (!fails) return false;
    if (*fails) found = entry;
    return true;
  };

  const int numR = sheet.UpDownR.position();
  const int numS = sheet.UpDownS.position();
  std::vector<int> basis;
  for (int i = 1; i <= numR; ++i) {
    const std::string& index = sheet.StringGrid2.cell(0, i);
    if (index.empty()) return std::nullopt;  // the build stops with a message
    if (check({Control::StringGrid2, 0, i}, [&] { (void)number_text::textToInt(index); })) return found;
    basis.push_back(static_cast<std::int8_t>(number_text::textToInt(index)));
    if (check({Control::StringGrid4, 0, i}, [&] { real(sheet.StringGrid4.cell(0, i)); })) return found;
    for (int j = 1; j <= numS; ++j) {
      if (check({Control::StringGrid1, j, i}, [&] { real(sheet.StringGrid1.cell(j, i)); })) return found;
    }
  }
  if (check({Control::Edit1, 0, 0}, [&] { real(sheet.Edit1.text()); })) return found;
  for (int j = 1; j <= numS; ++j) {
    if (check({Control::StringGrid3, j, 0}, [&] { real(sheet.StringGrid3.cell(j, 0)); })) return found;
  }
  // The objective cell of each basic variable: those of x1 ... x(numS) were
  // defaulted above, any other is read as it is.
  for (const int k : basis) {
    if (k < 0) return std::nullopt;
    const std::string& text = sheet.StringGrid3.cell(k, 0);
    const bool defaulted = k >= 1 && k <= numS;
    if (check({Control::StringGrid3, k, 0}, [&] { defaulted ? real(text) : (void)textToFloat(text, separator); })) {
      return found;
    }
  }
  return std::nullopt;
}

}  // namespace window
