#include "problem_writer/solution_formats.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

#include "number_text/big_m.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "tableau/artificial_simplex.h"
#include "teach/sensitivity.h"

namespace problem_writer {
namespace {

using tableau::ExactTableau;
using tableau::WorkedSolution;

bool endsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const auto tail = name.substr(name.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string numberText(const lp::Rational& x, bool fractions) {
  return fractions ? number_text::rationalToText(x, ".")
                   : number_text::floatToText(number_text::nearestDouble(x), ".");
}

// A model's names where it has them ("s1", "a2"), else x1 ... xn.
std::string variable(const lp::Program& p, int k) { return lp::variableName(p, k); }

// What the writers share: the texts of the document, format-free.
struct Table {
  std::vector<std::string> header;              // "Basis", "x1" ..., "b"
  std::vector<std::vector<lp::Rational>> rows;  // row 0 the objective row
  std::vector<std::string> labels;              // "z", "x3", ...
  int pivotRow = -1;                            // in `rows`; -1 for none
  int pivotCol = -1;                            // 1 ... numS; -1 for none
  std::vector<lp::Rational> big;                // Big M: the M parts of rows[0]; else empty
};

// The text of cell (i, j) of `t`: a + bM in row 0 of a Big-M tableau.
template <typename Number>
std::string cellText(const Table& t, std::size_t i, std::size_t j, const Number& number, bool fractions) {
  if (i == 0 && !t.big.empty() && t.big[j] != 0) {
    return number_text::bigMText(number_text::BigM(t.rows[0][j], t.big[j]), fractions, ".");
  }
  return number(t.rows[i][j]);
}

struct Section {
  std::string title;  // "Tableau 1: after step 1"
  std::string note;   // the pivot and its variables, or the verdict
  Table table;
};

const char* kindText(lp::StepKind kind) {
  switch (kind) {
    case lp::StepKind::Canonical: return "canonical form";
    case lp::StepKind::Dual: return "dual simplex";
    case lp::StepKind::PhaseOne: return "phase one";
    case lp::StepKind::Primal: return "primal simplex";
    case lp::StepKind::User: return "chosen by the user";
    case lp::StepKind::ArtificialOut: return "an artificial at zero leaves";
    case lp::StepKind::Redundant: return "a redundant row";
    case lp::StepKind::PhaseTwo: return "the phase-2 objective";
  }
  return "";
}

std::string stepNote(const lp::Program& p, const lp::Step& s) {
  const std::string phase = s.phase ? "phase " + std::to_string(s.phase) + ", " : "";
  if (s.kind == lp::StepKind::Redundant) {
    return "Row " + std::to_string(s.row) + " is redundant (" + phase +
           "its entries outside the artificial columns are all zero): it is dropped";
  }
  if (s.kind == lp::StepKind::PhaseTwo) {
    return "Phase 2 starts: the objective row of z, priced in the current basis, replaces the phase-1 row";
  }
  auto variable = [&](int k) { return problem_writer::variable(p, k); };
  std::string note = "Pivot in row " + std::to_string(s.row) + ", column " + variable(s.col) +
                     " (" + phase + kindText(s.kind) + "): ";
  // A canonical step on a variable's own row changes no basic variable.
  if (s.entering == s.leaving && s.swapWith == 0) {
    return note + "the column of " + variable(s.col) + " becomes a unit column";
  }
  note += variable(s.entering) + " enters, ";
  if (s.swapWith != 0) {
    note += variable(s.leaving) + " moves to row " + std::to_string(s.swapWith);
  } else {
    note += variable(s.leaving) + " leaves";
  }
  return note;
}

std::string verdictNote(const WorkedSolution& ws) {
  const lp::Outcome& o = ws.outcome;
  auto variable = [&](int k) { return problem_writer::variable(ws.program, k); };
  const std::vector<int> artificials =
      o.verdict == lp::Verdict::Infeasible && o.rows.empty() && !ws.tableaux.empty()
          ? tableau::positiveArtificials(ws.tableaux.back(), ws.program)
          : std::vector<int>{};
  if (!artificials.empty()) {
    std::string names;
    for (std::size_t k = 0; k < artificials.size(); ++k) {
      names += (k ? (k + 1 == artificials.size() ? " and " : ", ") : "") + variable(artificials[k]);
    }
    const bool phaseOne = ws.tableaux.back().phase == 1;
    return "No optimal solution: " + std::string(artificials.size() > 1 ? "the artificials " : "the artificial ") +
           names + (artificials.size() > 1 ? " are" : " is") + " positive at the optimum of " +
           (phaseOne ? "phase 1 (w > 0)" : "the Big-M problem") + ", so no feasible point exists";
  }
  switch (o.verdict) {
    case lp::Verdict::Optimal: return "Optimal";
    case lp::Verdict::Unbounded:
      return "No optimal solution: column " + variable(o.column) +
             " has no positive entry, so z is unbounded";
    case lp::Verdict::Infeasible: {
      std::string rows;
      for (std::size_t k = 0; k < o.rows.size(); ++k) {
        rows += (k ? (k + 1 == o.rows.size() ? " and " : ", ") : "") + std::to_string(o.rows[k]);
      }
      return "No optimal solution: " + std::string(o.rows.size() > 1 ? "rows " : "row ") + rows +
             (o.rows.size() > 1 ? " (their sum)" : "") + " show that no feasible point exists";
    }
  }
  return "";
}

Table tableOf(const lp::Program& p, const ExactTableau& t) {
  Table table;
  table.header.push_back("Basis");
  for (int j = 1; j <= t.numS; ++j) table.header.push_back(variable(p, j));
  table.header.push_back("b");
  for (int i = 0; i <= t.numR; ++i) {
    // Phase 1 minimises w, the sum of the artificials.
    table.labels.push_back(i == 0 ? (t.phase == 1 ? "w" : "z") : variable(p, t.basis[i]));
    table.rows.emplace_back(t.m[i].begin() + 1, t.m[i].end());
  }
  if (!t.big.empty()) table.big.assign(t.big.begin() + 1, t.big.end());
  return table;
}

std::vector<Section> sectionsOf(const WorkedSolution& ws) {
  std::vector<Section> sections;
  for (std::size_t k = 0; k < ws.tableaux.size(); ++k) {
    Section s;
    s.title = "Tableau " + std::to_string(k) +
              (k == 0 ? ": the starting tableau" : ": after step " + std::to_string(k));
    s.table = tableOf(ws.program, ws.tableaux[k]);
    if (k < ws.steps.size()) {
      s.note = stepNote(ws.program, ws.steps[k]);
      // A dropped row or a new objective row has no pivot to mark.
      if (ws.steps[k].col != 0) {
        s.table.pivotRow = ws.steps[k].row;
        s.table.pivotCol = ws.steps[k].col;
      }
    } else {
      s.note = verdictNote(ws);
    }
    sections.push_back(std::move(s));
  }
  return sections;
}

// "3 x1 - 2 x2 + 0 x3": every term shown, as the sheet holds them.
template <typename Number>
std::string linearForm(const lp::Program& p, const std::vector<lp::Rational>& a, const Number& number,
                       const std::string& times) {
  std::string out;
  for (std::size_t j = 0; j < a.size(); ++j) {
    const bool negative = a[j] < 0;
    out += j == 0 ? (negative ? "-" : "") : (negative ? " - " : " + ");
    out += number(negative ? lp::Rational(-a[j]) : a[j]) + times + variable(p, int(j) + 1);
  }
  return out;
}

// The problem as solved, one line each: the objective, the rows, the bounds, the basis.
template <typename Number>
std::vector<std::string> problemLines(const lp::Program& p, const Number& number,
                                      const std::string& times) {
  std::vector<std::string> lines;
  std::string objective = std::string(p.maximise ? "Maximise" : "Minimise") +
                          " z = " + linearForm(p, p.c, number, times);
  if (p.v != 0) objective += (p.v < 0 ? " + " : " - ") + number(p.v < 0 ? lp::Rational(-p.v) : p.v);
  lines.push_back(objective);
  for (int i = 0; i < p.numR; ++i) {
    lines.push_back("Constraint " + std::to_string(i + 1) + ": " + linearForm(p, p.A[i], number, times) +
                    " = " + number(p.b[i]));
  }
  lines.push_back(variable(p, 1) + ", ..., " + variable(p, p.numS) + " >= 0");
  if (!p.artificials.empty()) {
    std::string artificials = "Artificial variables:";
    for (const int a : p.artificials) artificials += " " + variable(p, a);
    lines.push_back(artificials);
  }
  std::string basis = "Starting basis:";
  for (int i = 0; i < p.numR; ++i) basis += " " + variable(p, p.basis[i]);
  lines.push_back(basis);
  return lines;
}

// The outcome's lines: "x[k]=value" per row as the solution list shows
// them, and the value; or "No optimal solution" and its proof.
std::vector<std::string> outcomeLines(const WorkedSolution& ws, bool fractions) {
  std::vector<std::string> lines;
  if (ws.outcome.verdict != lp::Verdict::Optimal || ws.tableaux.empty()) {
    lines.push_back("No optimal solution");
    lines.push_back(verdictNote(ws).substr(std::string("No optimal solution: ").size()));
    return lines;
  }
  const ExactTableau& t = ws.tableaux.back();
  for (int i = 1; i <= t.numR; ++i) {
    // A model's name after the index: "x[4]=2  s1".
    lines.push_back("x[" + std::to_string(t.basis[i]) + "]=" + numberText(t.m[i][t.rhs()], fractions) +
                    (ws.program.names.empty() ? "" : "  " + variable(ws.program, t.basis[i])));
  }
  lines.push_back("Value: z = " + numberText(t.m[0][t.rhs()], fractions));
  return lines;
}

// The sensitivity of the optimum at the final basis; none after "No optimal
// solution".
std::optional<teach::Sensitivity> sensitivityOf(const WorkedSolution& ws) {
  if (ws.outcome.verdict != lp::Verdict::Optimal || ws.tableaux.empty()) return std::nullopt;
  // The ranges of a standard form with artificials would speak of columns
  // that are not the model's; they are left out.
  if (!ws.program.artificials.empty()) return std::nullopt;
  return teach::sensitivity(ws.program, ws.tableaux.back());
}

// Its two tables, in the writer's number style; none after "No optimal solution".
std::vector<teach::TextTable> sensitivityTables(const WorkedSolution& ws, bool fractions) {
  const auto s = sensitivityOf(ws);
  if (!s) return {};
  const teach::NumberStyle style{fractions, "."};
  return {teach::constraintsTable(*s, style), teach::variablesTable(*s, style)};
}

// --- plain text -----------------------------------------------------------

std::string plainText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return numberText(x, fractions); };
  std::ostringstream out;
  out << "Worked solution\n\nProblem\n";
  for (const auto& line : problemLines(ws.program, number, " ")) out << "  " << line << '\n';
  for (const Section& s : sectionsOf(ws)) {
    out << '\n' << s.title << '\n';
    const Table& t = s.table;
    // Every cell padded by one place each side; the pivot's places are its brackets.
    std::vector<std::vector<std::string>> cells;
    cells.push_back(t.header);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      std::vector<std::string> row{t.labels[i]};
      for (std::size_t j = 0; j < t.rows[i].size(); ++j) {
        const std::string text = cellText(t, i, j, number, fractions);
        const bool pivot = int(i) == t.pivotRow && int(j) + 1 == t.pivotCol;
        row.push_back(pivot ? "[" + text + "]" : " " + text + " ");
      }
      cells.push_back(row);
    }
    for (std::size_t j = 1; j < cells[0].size(); ++j) cells[0][j] = " " + cells[0][j] + " ";
    std::vector<std::size_t> width(cells[0].size(), 0);
    for (const auto& row : cells) {
      for (std::size_t j = 0; j < row.size(); ++j) width[j] = std::max(width[j], row[j].size());
    }
    for (const auto& row : cells) {
      std::string line = "  " + row[0] + std::string(width[0] - row[0].size(), ' ');
      for (std::size_t j = 1; j < row.size(); ++j) {
        line += (j + 1 == row.size() ? " |" : " ") + std::string(width[j] - row[j].size(), ' ') + row[j];
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << '\n';
    }
    out << "  " << s.note << '\n';
  }
  out << "\nOutcome\n";
  for (const auto& line : outcomeLines(ws, fractions)) out << "  " << line << '\n';
  if (const auto s = sensitivityOf(ws)) {
    const auto lines = teach::sensitivityLines(*s, teach::NumberStyle{fractions, "."});
    // The heading as the other sections have it, its tables indented under it.
    out << '\n' << lines.front() << '\n';
    for (std::size_t k = 1; k < lines.size(); ++k) out << "  " << lines[k] << '\n';
  }
  return out.str();
}

// --- CSV ------------------------------------------------------------------

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) line += (k ? "," : "") + csvField(fields[k]);
  return line + "\r\n";
}

std::string csvText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return numberText(x, fractions); };
  std::string out = csvRow({"Worked solution"});
  for (const auto& line : problemLines(ws.program, number, " ")) out += csvRow({"Problem", line});
  for (const Section& s : sectionsOf(ws)) {
    out += "\r\n" + csvRow({s.title, s.note});
    const Table& t = s.table;
    if (t.pivotRow >= 0) {
      out += csvRow({"Pivot", "row " + std::to_string(t.pivotRow), t.header[static_cast<std::size_t>(t.pivotCol)]});
    }
    out += csvRow(t.header);
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      std::vector<std::string> row{t.labels[i]};
      for (std::size_t j = 0; j < t.rows[i].size(); ++j) row.push_back(cellText(t, i, j, number, fractions));
      out += csvRow(row);
    }
  }
  out += "\r\n" + csvRow({"Outcome"});
  for (const auto& line : outcomeLines(ws, fractions)) out += csvRow({line});
  const auto tables = sensitivityTables(ws, fractions);
  if (!tables.empty()) out += "\r\n" + csvRow({"Sensitivity"});
  for (const auto& t : tables) {
    out += csvRow({t.name}) + csvRow(t.header);
    for (const auto& row : t.rows) out += csvRow(row);
  }
  return out;
}

// --- HTML -----------------------------------------------------------------

std::string escapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string htmlText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return numberText(x, fractions); };
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n"
         "<title>Worked solution</title>\n<style>\n"
         "body { font-family: sans-serif; margin: 2em; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
         "th, td { border: 1px solid #888; padding: 0.2em 0.6em; text-align: right; }\n"
         "th:first-child, td:first-child { text-align: left; }\n"
         "td.pivot { background: #ffd966; font-weight: bold; outline: 2px solid #b45f06; }\n"
         "</style>\n</head>\n<body>\n<h1>Worked solution</h1>\n<h2>Problem</h2>\n<ul>\n";
  for (const auto& line : problemLines(ws.program, number, " ")) {
    out << "<li>" << escapeHtml(line) << "</li>\n";
  }
  out << "</ul>\n";
  for (const Section& s : sectionsOf(ws)) {
    const Table& t = s.table;
    out << "<h2>" << escapeHtml(s.title) << "</h2>\n<table>\n<tr>";
    for (const auto& h : t.header) out << "<th>" << escapeHtml(h) << "</th>";
    out << "</tr>\n";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      out << "<tr><th>" << escapeHtml(t.labels[i]) << "</th>";
      for (std::size_t j = 0; j < t.rows[i].size(); ++j) {
        const bool pivot = int(i) == t.pivotRow && int(j) + 1 == t.pivotCol;
        out << (pivot ? "<td class=\"pivot\" title=\"pivot\">" : "<td>")
            << escapeHtml(cellText(t, i, j, number, fractions)) << "</td>";
      }
      out << "</tr>\n";
    }
    out << "</table>\n<p>" << escapeHtml(s.note) << "</p>\n";
  }
  out << "<h2>Outcome</h2>\n<ul>\n";
  for (const auto& line : outcomeLines(ws, fractions)) out << "<li>" << escapeHtml(line) << "</li>\n";
  out << "</ul>\n";
  const auto tables = sensitivityTables(ws, fractions);
  if (!tables.empty()) out << "<h2>Sensitivity</h2>\n";
  for (const auto& t : tables) {
    // The table named by its heading, so that a screen reader announces it;
    // "-∞" and "+∞" are written as the characters (the page is UTF-8).
    std::string id = t.name;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return std::tolower(ch); });
    out << "<h3 id=\"" << id << "\">" << escapeHtml(t.name) << "</h3>\n<table aria-labelledby=\"" << id
        << "\">\n<tr>";
    for (const auto& h : t.header) out << "<th scope=\"col\">" << escapeHtml(h) << "</th>";
    out << "</tr>\n";
    for (const auto& row : t.rows) {
      out << "<tr><th scope=\"row\">" << escapeHtml(row.front()) << "</th>";
      for (std::size_t k = 1; k < row.size(); ++k) out << "<td>" << escapeHtml(row[k]) << "</td>";
      out << "</tr>\n";
    }
    out << "</table>\n";
  }
  out << "</body>\n</html>\n";
  return out.str();
}

// --- LaTeX ----------------------------------------------------------------

// A number in math mode: "-1/3" -> "-\frac{1}{3}", "1.5E-7" -> "1.5\mathrm{E}{-7}".
std::string texNumber(const std::string& text) {
  std::string sign;
  std::string body = text;
  if (!body.empty() && body[0] == '-') {
    sign = "-";
    body.erase(0, 1);
  }
  if (const auto slash = body.find('/'); slash != std::string::npos) {
    return sign + "\\frac{" + body.substr(0, slash) + "}{" + body.substr(slash + 1) + "}";
  }
  if (const auto e = body.find('E'); e != std::string::npos) {
    return sign + body.substr(0, e) + "\\mathrm{E}{" + body.substr(e + 1) + "}";
  }
  return sign + body;
}

// a + bM in math mode: "$3 - 2M$", "$-\frac{5}{2}M$".
std::string texBigM(const lp::Rational& a, const lp::Rational& b, bool fractions) {
  const bool negative = b < 0;
  const lp::Rational magnitude = negative ? lp::Rational(-b) : b;
  const std::string m = (magnitude == 1 ? std::string() : texNumber(numberText(magnitude, fractions))) + "M";
  if (a == 0) return "$" + std::string(negative ? "-" : "") + m + "$";
  return "$" + texNumber(numberText(a, fractions)) + (negative ? " - " : " + ") + m + "$";
}

std::string texVariables(const std::string& text) {
  // "x12" -> "x_{12}" in math; the lines hold nothing else that TeX treats specially.
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == 'x' && k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k + 1])) &&
        (k == 0 || !std::isalpha(static_cast<unsigned char>(text[k - 1])))) {
      std::size_t end = k + 1;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      out += "$x_{" + text.substr(k + 1, end - k - 1) + "}$";
      k = end - 1;
    } else {
      out += text[k];
    }
  }
  return out;
}

std::string texText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return "$" + texNumber(numberText(x, fractions)) + "$"; };
  std::ostringstream out;
  out << "\\documentclass{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{amsmath}\n"
         "\\begin{document}\n\\section*{Worked solution}\n\\subsection*{Problem}\n"
         "\\begin{itemize}\n";
  for (const auto& line : problemLines(ws.program, number, " ")) {
    std::string text = texVariables(line);
    for (std::size_t k = 0; (k = text.find(">=", k)) != std::string::npos;) text.replace(k, 2, "$\\geq$");
    out << "\\item " << text << "\n";
  }
  out << "\\end{itemize}\n";
  for (const Section& s : sectionsOf(ws)) {
    const Table& t = s.table;
    out << "\\subsection*{" << s.title << "}\n\\begin{tabular}{l|"
        << std::string(t.header.size() - 2, 'r') << "|r}\n";
    for (std::size_t j = 0; j < t.header.size(); ++j) {
      out << (j ? " & " : "") << (j == 0 ? t.header[j] : texVariables(t.header[j]));
    }
    out << " \\\\\n\\hline\n";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      out << (t.labels[i] == "z" ? "$z$" : texVariables(t.labels[i]));
      for (std::size_t j = 0; j < t.rows[i].size(); ++j) {
        const bool pivot = int(i) == t.pivotRow && int(j) + 1 == t.pivotCol;
        const std::string cell = i == 0 && !t.big.empty() && t.big[j] != 0 ? texBigM(t.rows[0][j], t.big[j], fractions)
                                                                        : number(t.rows[i][j]);
        out << " & " << (pivot ? "\\fbox{" + cell + "}" : cell);
      }
      out << " \\\\\n" << (i == 0 ? "\\hline\n" : "");
    }
    out << "\\end{tabular}\n\n" << texVariables(s.note) << "\n\n";
  }
  out << "\\subsection*{Outcome}\n\\begin{itemize}\n";
  for (const auto& line : outcomeLines(ws, fractions)) {
    std::string text;
    // "x[3]=2.5" -> "$x_{3} = 2.5$"; "Value: z = 10" stays in words with its number in math.
    if (line.rfind("x[", 0) == 0) {
      const auto close = line.find("]=");
      text = "$x_{" + line.substr(2, close - 2) + "} = " + texNumber(line.substr(close + 2)) + "$";
    } else if (line.rfind("Value: z = ", 0) == 0) {
      text = "Value: $z = " + texNumber(line.substr(11)) + "$";
    } else {
      text = texVariables(line);
    }
    out << "\\item " << text << "\n";
  }
  out << "\\end{itemize}\n";
  const auto tables = sensitivityTables(ws, fractions);
  if (!tables.empty()) out << "\\subsection*{Sensitivity}\n";
  for (const auto& t : tables) {
    out << "\\subsubsection*{" << t.name << "}\n\\begin{tabular}{l" << std::string(t.header.size() - 1, 'r')
        << "}\n";
    for (std::size_t k = 0; k < t.header.size(); ++k) out << (k ? " & " : "") << t.header[k];
    out << " \\\\\n\\hline\n";
    for (const auto& row : t.rows) {
      out << texVariables(row.front());
      for (std::size_t k = 1; k < row.size(); ++k) {
        const std::string& cell = row[k];
        out << " & $"
            << (cell == "-∞" ? std::string("-\\infty") : cell == "+∞" ? std::string("+\\infty") : texNumber(cell))
            << "$";
      }
      out << " \\\\\n";
    }
    out << "\\end{tabular}\n\n";
  }
  out << "\\end{document}\n";
  return out.str();
}

}  // namespace

SolutionFormat solutionFormatFor(std::string_view fileName) {
  if (endsWith(fileName, ".tex")) return SolutionFormat::Tex;
  if (endsWith(fileName, ".html") || endsWith(fileName, ".htm")) return SolutionFormat::Html;
  if (endsWith(fileName, ".csv")) return SolutionFormat::Csv;
  return SolutionFormat::Text;
}

std::string workedSolutionText(const WorkedSolution& ws, SolutionFormat format, bool fractions) {
  switch (format) {
    case SolutionFormat::Tex: return texText(ws, fractions);
    case SolutionFormat::Html: return htmlText(ws, fractions);
    case SolutionFormat::Csv: return csvText(ws, fractions);
    case SolutionFormat::Text: break;
  }
  return plainText(ws, fractions);
}

}  // namespace problem_writer
