#include "problem_writer/problem_formats.h"

#include <charconv>
#include <sstream>

#include "number_text/exact_text.h"
#include "problem_file/text_reader.h"

namespace problem_writer {
namespace {

std::string text(const lp::Rational& value) { return shortestText(number_text::nearestDouble(value)); }

// A number of the problem file, as the loader reads it back: the double's
// shortest text where that is the value itself ("0.1", "2.5e-07"), else the
// shorter of all the value's decimals ("-0.333333333333333333333") and the
// fraction "p/q" in lowest terms ("1/3"). A value that no token (64 bytes) can state
// falls back to the double's text, the nearest the file can say.
std::string loadFormatNumber(const lp::Rational& value) {
  const std::string decimal = text(value);
  problem_file::TextReader reader(decimal);
  if (problem_file::readExactReal(reader) == value) return decimal;
  const std::string exact = number_text::exactText(value, ".");
  return exact.size() <= problem_file::kRealTokenLength ? exact : decimal;
}

std::string name(char prefix, int index) { return std::string(1, prefix) + std::to_string(index); }

// "3 x1 - 2 x2 + x3" style terms of the non-zero entries, or "0 x1" when
// there are none (the LP reader wants at least one term).
std::string linearForm(const std::vector<lp::Rational>& coefficients,
                       const lp::Rational* constantCost) {
  std::string out;
  auto term = [&](const lp::Rational& a, const std::string& variable) {
    if (a == 0) return;
    const bool negative = a < 0;
    const std::string magnitude = text(negative ? lp::Rational(-a) : a);
    if (out.empty()) {
      out += negative ? "- " : "";
    } else {
      out += negative ? " - " : " + ";
    }
    out += magnitude + " " + variable;
  };
  for (std::size_t j = 0; j < coefficients.size(); ++j) {
    term(coefficients[j], name('x', static_cast<int>(j) + 1));
  }
  if (constantCost) term(*constantCost, "constant");
  return out.empty() ? "0 x1" : out;
}

}  // namespace

std::string shortestText(double value) {
  if (value == 0) return "0";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string loadFormatText(const lp::Program& p) {
  std::ostringstream out;
  out << (p.maximise ? "max" : "min") << '\n' << p.numR << ' ' << p.numS << '\n';
  for (const auto& cj : p.c) out << loadFormatNumber(cj) << ' ';
  out << loadFormatNumber(p.v) << '\n';
  for (int i = 0; i < p.numR; ++i) {
    for (const auto& a : p.A[i]) out << loadFormatNumber(a) << ' ';
    out << loadFormatNumber(p.b[i]) << '\n';
  }
  for (int i = 0; i < p.numR; ++i) out << (i ? " " : "") << p.basis[i];
  out << '\n';
  return out.str();
}

std::string cplexLpText(const lp::Program& p) {
  const lp::Rational cost = -p.v;
  std::ostringstream out;
  out << "\\ Linear program: z = c.x - v, every row an equation, x >= 0\n";
  out << (p.maximise ? "Maximize" : "Minimize") << '\n';
  out << " z: " << linearForm(p.c, p.v != 0 ? &cost : nullptr) << '\n';
  out << "Subject To\n";
  for (int i = 0; i < p.numR; ++i) {
    out << ' ' << name('c', i + 1) << ": " << linearForm(p.A[i], nullptr) << " = "
        << text(p.b[i]) << '\n';
  }
  // Every variable named, so that one in no row and with no cost still exists.
  out << "Bounds\n";
  for (int j = 1; j <= p.numS; ++j) out << ' ' << name('x', j) << " >= 0\n";
  if (p.v != 0) out << " constant = 1\n";
  out << "End\n";
  return out.str();
}

std::string freeMpsText(const lp::Program& p) {
  std::ostringstream out;
  if (p.maximise) out << "* Maximise z: MPS has no sense that all readers take (glpsol --max)\n";
  out << "NAME simplex\nROWS\n N z\n";
  for (int i = 1; i <= p.numR; ++i) out << " E " << name('c', i) << '\n';
  out << "COLUMNS\n";
  for (int j = 1; j <= p.numS; ++j) {
    const std::string column = name('x', j);
    bool any = false;
    auto entry = [&](const std::string& row, const lp::Rational& a) {
      if (a == 0) return;
      out << ' ' << column << ' ' << row << ' ' << text(a) << '\n';
      any = true;
    };
    entry("z", p.c[j - 1]);
    for (int i = 1; i <= p.numR; ++i) entry(name('c', i), p.A[i - 1][j - 1]);
    if (!any) out << ' ' << column << " z 0\n";  // a column must be listed to exist
  }
  if (p.v != 0) out << " constant z " << text(-p.v) << '\n';
  out << "RHS\n";
  for (int i = 1; i <= p.numR; ++i) {
    if (p.b[i - 1] != 0) out << " RHS " << name('c', i) << ' ' << text(p.b[i - 1]) << '\n';
  }
  if (p.v != 0) out << "BOUNDS\n FX BND constant 1\n";
  out << "ENDATA\n";
  return out.str();
}

}  // namespace problem_writer
