#include "problem_writer/solution_formats.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "graph/picture.h"
#include "graph/svg.h"
#include "graph/tikz.h"
#include "number_text/big_m.h"
#include "number_text/exact_text.h"
#include "number_text/number_text.h"
#include "tableau/artificial_simplex.h"
#include "teach/sensitivity.h"
#include "teach/step_text.h"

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
  return fractions ? number_text::fractionViewText(x, ".")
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


// `before` is the tableau the step pivots on.
std::string stepNote(const lp::Program& p, const lp::Step& s, const ExactTableau& before) {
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
                     " (" + phase + teach::stepKindText(s.kind) + "): ";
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
  // The entering variable comes in at 0: the point does not move. A canonical
  // step only rewrites the user's basis, so it is not called one.
  if (s.kind != lp::StepKind::Canonical && before.m[s.row][before.rhs()] == 0) {
    note += "; a degenerate step: b is 0 in row " + std::to_string(s.row) +
            ", so the basic solution and z stay the same";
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
      const bool several = o.rows.size() > 1;
      return "No optimal solution: " + std::string(several ? "rows " : "row ") + rows +
             (several ? " (their sum) show" : " shows") + " that no feasible point exists";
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
      s.note = stepNote(ws.program, ws.steps[k], ws.tableaux[k]);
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

// One term of a linear form as a textbook writes it: its sign, its
// coefficient's text ("" for a variable's 1) and its variable (0 for the
// constant).
struct Term {
  bool negative = false;
  std::string coefficient;
  int variable = 0;
};

// The terms of a.x - v that are not zero: "x1 + x3", "-x2", "3/2 x4".
template <typename Number>
std::vector<Term> termsOf(const std::vector<lp::Rational>& a, const lp::Rational& v, const Number& number) {
  std::vector<Term> terms;
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (a[j] == 0) continue;
    const lp::Rational size = abs(a[j]);
    terms.push_back({a[j] < 0, size == 1 ? std::string() : number(size), int(j) + 1});
  }
  if (v != 0) terms.push_back({v > 0, number(abs(v)), 0});
  return terms;
}

// How a format writes the parts of the handout's sentences.
struct Words {
  std::function<std::string(const lp::Rational&)> number;  // inside a formula
  std::function<std::string(int)> variable;                // inside a formula: x3
  std::string minus, geq, dots;                            // inside a formula
  std::function<std::string(const std::string&)> formula;  // a formula set in the sentence
  std::function<std::string(const std::string&)> prose;    // a plain-text note in the format
  std::string zRowDifference;                              // c_j - z_j, as a formula set in the sentence
  bool spaceBeforeVariable = true;                         // "3 x1" rather than "3x_{1}"
};

// A linear form inside a formula; "0" for none.
std::string formText(const std::vector<Term>& terms, const Words& w) {
  if (terms.empty()) return "0";
  std::string out;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    const Term& t = terms[k];
    out += k == 0 ? (t.negative ? w.minus : "") : (t.negative ? " " + w.minus + " " : " + ");
    out += t.coefficient;
    if (t.variable == 0) continue;
    if (!t.coefficient.empty() && w.spaceBeforeVariable) out += " ";
    out += w.variable(t.variable);
  }
  return out;
}

// The problem as solved, one line each: the objective, the rows, the bounds, the basis.
std::vector<std::string> problemLines(const lp::Program& p, const Words& w) {
  std::vector<std::string> lines;
  lines.push_back(std::string(p.maximise ? "Maximise " : "Minimise ") +
                  w.formula("z = " + formText(termsOf(p.c, p.v, w.number), w)));
  for (int i = 0; i < p.numR; ++i) {
    lines.push_back("Constraint " + std::to_string(i + 1) + ": " +
                    w.formula(formText(termsOf(p.A[i], 0, w.number), w) + " = " + w.number(p.b[i])));
  }
  lines.push_back(w.formula(w.variable(1) + ", " + w.dots + ", " + w.variable(p.numS) + " " + w.geq + " 0"));
  if (!p.artificials.empty()) {
    std::string artificials = "Artificial variables:";
    for (const int a : p.artificials) artificials += " " + w.formula(w.variable(a));
    lines.push_back(artificials);
  }
  std::string basis = "Starting basis:";
  for (int i = 0; i < p.numR; ++i) basis += " " + w.formula(w.variable(p.basis[i]));
  lines.push_back(basis);
  return lines;
}

// What the z row holds, in one sentence.
std::string zRowSentence(bool maximise, const Words& w) {
  const std::string z = w.formula("z");
  return "The " + z + " row holds " + w.zRowDifference +
         " under each variable, positive where bringing the variable into the basis would " +
         (maximise ? "increase " : "decrease ") + z + ", and under " + w.formula("b") + " the value of " + z +
         " at the tableau's basic solution.";
}

// The value of every variable at the final tableau, basic or not (then 0),
// and z; empty after "No optimal solution".
std::vector<lp::Rational> valuesOf(const WorkedSolution& ws) {
  if (ws.outcome.verdict != lp::Verdict::Optimal || ws.tableaux.empty()) return {};
  const ExactTableau& t = ws.tableaux.back();
  std::vector<lp::Rational> x(std::size_t(t.numS) + 1);  // x[j] the value of xj, x[0] that of z
  for (int i = 1; i <= t.numR; ++i) x[std::size_t(t.basis[i])] = t.m[i][t.rhs()];
  x[0] = t.m[0][t.rhs()];
  return x;
}

// The outcome's lines: every variable's value and z; or "No optimal
// solution" and its proof.
std::vector<std::string> outcomeLines(const WorkedSolution& ws, const Words& w) {
  const auto x = valuesOf(ws);
  if (x.empty()) {
    if (ws.outcome.verdict == lp::Verdict::Optimal) return {"No optimal solution"};  // nothing was solved
    return {"No optimal solution",
            w.prose(verdictNote(ws).substr(std::string("No optimal solution: ").size()))};
  }
  std::string values = "Optimal solution:";
  for (std::size_t j = 1; j < x.size(); ++j) {
    values += (j > 1 ? ", " : " ") + w.formula(w.variable(int(j)) + " = " + w.number(x[j]));
  }
  return {values, "Value: " + w.formula("z = " + w.number(x[0]))};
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

constexpr const char* kMinusSign = "\u2212";  // "−", as print sets a minus

// The words of the plain formats: the number text as the grids show it, a
// minus sign before a negative one in a formula.
Words plainWords(const WorkedSolution& ws, bool fractions) {
  Words w;
  w.number = [fractions](const lp::Rational& x) {
    std::string text = numberText(x, fractions);
    if (text.rfind('-', 0) == 0) text.replace(0, 1, kMinusSign);
    return text;
  };
  w.variable = [&p = ws.program](int k) { return variable(p, k); };
  w.minus = kMinusSign;
  w.geq = ">=";
  w.dots = "...";
  w.formula = [](const std::string& text) { return text; };
  w.prose = w.formula;
  w.zRowDifference = ws.program.maximise ? "c_j \u2212 z_j" : "z_j \u2212 c_j";
  return w;
}

// `text` broken into lines of at most `width` characters after `indent`.
std::string wrapped(const std::string& text, std::size_t width, const std::string& indent) {
  std::string out;
  std::string line;
  std::size_t length = 0;  // of `line`, in characters
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    std::size_t size = 0;
    for (unsigned char c : word) size += (c & 0xC0) != 0x80;
    if (length > 0 && length + 1 + size > width) {
      out += indent + line + "\n";
      line.clear();
      length = 0;
    }
    line += (length > 0 ? " " : "") + word;
    length += (length > 0 ? 1 : 0) + size;
  }
  return out + indent + line + "\n";
}

std::string plainText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return numberText(x, fractions); };
  const Words words = plainWords(ws, fractions);
  std::ostringstream out;
  out << "Worked solution\n\nProblem\n";
  for (const auto& line : problemLines(ws.program, words)) out << "  " << line << '\n';
  out << '\n' << wrapped(zRowSentence(ws.program.maximise, words), 76, "  ");
  out << '\n' << wrapped(teach::objectiveConvention(ws.program.maximise), 76, "");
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
  for (const auto& line : outcomeLines(ws, words)) out << wrapped(line, 76, "  ");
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
  const Words words = plainWords(ws, fractions);
  std::string out = csvRow({"Worked solution"});
  for (const auto& line : problemLines(ws.program, words)) out += csvRow({"Problem", line});
  out += csvRow({"z row", zRowSentence(ws.program.maximise, words)});
  out += csvRow({teach::objectiveConvention(ws.program.maximise)});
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
  // The outcome as a table a spreadsheet reads: each variable and z with its
  // value, as the cells hold numbers.
  out += "\r\n" + csvRow({"Outcome"});
  if (const auto x = valuesOf(ws); !x.empty()) {
    out += csvRow({"Optimal solution"}) + csvRow({"Variable", "Value"});
    for (std::size_t j = 1; j < x.size(); ++j) out += csvRow({variable(ws.program, int(j)), number(x[j])});
    out += csvRow({"z", number(x[0])});
  } else {
    for (const auto& line : outcomeLines(ws, words)) out += csvRow({line});
  }
  const auto tables = sensitivityTables(ws, fractions);
  if (!tables.empty()) out += "\r\n" + csvRow({"Sensitivity"});
  for (const auto& t : tables) {
    out += csvRow({t.name}) + csvRow(t.header);
    for (const auto& row : t.rows) out += csvRow(row);
  }
  return out;
}

// --- HTML -----------------------------------------------------------------

std::string escapeHtml(const std::string& text) { return graph::escapeMarkup(text); }

std::string htmlText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return numberText(x, fractions); };
  const Words words = plainWords(ws, fractions);
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\" />\n"
         "<title>Worked solution</title>\n<style>\n"
         "body { font-family: sans-serif; margin: 2em; }\n"
         "table { border-collapse: collapse; margin: 0.5em 0 1.5em; }\n"
         "th, td { border: 1px solid #888; padding: 0.2em 0.6em; text-align: right; }\n"
         "th:first-child, td:first-child { text-align: left; }\n"
         "td.pivot { background: #ffd966; font-weight: bold; outline: 2px solid #b45f06; }\n"
         "div.wide { overflow-x: auto; max-width: 100%; }\n"
         "div.wide > table { margin: 0.5em 0; }\n"
         "</style>\n</head>\n<body>\n<h1>Worked solution</h1>\n<h2>Problem</h2>\n<ul>\n";
  for (const auto& line : problemLines(ws.program, words)) {
    out << "<li>" << escapeHtml(line) << "</li>\n";
  }
  out << "</ul>\n";
  std::string zRow = escapeHtml(zRowSentence(ws.program.maximise, words));
  for (const char* name : {"c_j", "z_j"}) {
    const std::string sub = std::string(1, name[0]) + "<sub>j</sub>";
    for (auto k = zRow.find(name); k != std::string::npos; k = zRow.find(name, k + sub.size())) zRow.replace(k, 3, sub);
  }
  out << "<p>" << zRow << "</p>\n";
  out << "<p>" << escapeHtml(teach::objectiveConvention(ws.program.maximise)) << "</p>\n";
  // The picture of a problem in two non-basic variables, inline.
  if (const auto picture = graph::pictureOfSolve(ws)) {
    graph::SvgOptions svg;
    svg.standalone = false;
    svg.fractions = fractions;
    out << "<h2>Graph</h2>\n<div class=\"graph\">\n" << graph::svgText(*picture, svg) << "</div>\n";
  }
  const auto sections = sectionsOf(ws);
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const Section& s = sections[k];
    const Table& t = s.table;
    // A tableau wider than the page scrolls inside it; the region is named
    // by the tableau's heading and takes the keyboard's focus to scroll.
    const std::string id = "tableau-" + std::to_string(k);
    out << "<h2 id=\"" << id << "\">" << escapeHtml(s.title) << "</h2>\n<div class=\"wide\" role=\"region\" "
        << "aria-labelledby=\"" << id << "\" tabindex=\"0\">\n<table>\n<tr>";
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
    out << "</table>\n</div>\n<p>" << escapeHtml(s.note) << "</p>\n";
  }
  out << "<h2>Outcome</h2>\n<ul>\n";
  for (const auto& line : outcomeLines(ws, words)) out << "<li>" << escapeHtml(line) << "</li>\n";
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

// A number in math mode: "-1/3" -> "-\frac{1}{3}" (with `frac` "\dfrac":
// "-\dfrac{1}{3}", as a tableau's entries are set), "1.5E-7" ->
// "1.5\mathrm{E}{-7}"; a rounded value's "…" (the fractions view) as TeX's dots.
std::string texNumber(const std::string& text, const std::string& frac = "\\frac") {
  const std::string ellipsis = "…";
  if (text.size() > ellipsis.size() && text.compare(text.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
    return texNumber(text.substr(0, text.size() - ellipsis.size()), frac) + "\\dots";
  }
  std::string sign;
  std::string body = text;
  if (!body.empty() && body[0] == '-') {
    sign = "-";
    body.erase(0, 1);
  }
  if (const auto slash = body.find('/'); slash != std::string::npos) {
    return sign + frac + "{" + body.substr(0, slash) + "}{" + body.substr(slash + 1) + "}";
  }
  if (const auto e = body.find('E'); e != std::string::npos) {
    return sign + body.substr(0, e) + "\\mathrm{E}{" + body.substr(e + 1) + "}";
  }
  return sign + body;
}

// The objective row's convention with its symbols in math.
std::string texConvention(bool maximise) {
  std::string text = teach::objectiveConvention(maximise);
  const auto swap = [&text](const std::string& from, const std::string& to) {
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  };
  swap("c_j − z_j", "$c_j - z_j$");
  swap("z_j − c_j", "$z_j - c_j$");
  swap(" — ", " --- ");
  swap(" improves z;", " improves $z$;");
  return text;
}

// a + bM in math mode: "$3 - 2M$", "$-\frac{5}{2}M$".
std::string texBigM(const lp::Rational& a, const lp::Rational& b, bool fractions) {
  const bool negative = b < 0;
  const lp::Rational magnitude = negative ? lp::Rational(-b) : b;
  const std::string m = (magnitude == 1 ? std::string() : texNumber(numberText(magnitude, fractions))) + "M";
  if (a == 0) return "$" + std::string(negative ? "-" : "") + m + "$";
  return "$" + texNumber(numberText(a, fractions)) + (negative ? " - " : " + ") + m + "$";
}

// A note in words with its symbols in math: "x12" -> "$x_{12}$", and "z" and
// "b" standing alone -> "$z$", "$b$". The notes hold nothing else that TeX
// treats specially.
std::string texProse(const std::string& text) {
  auto alnum = [&](std::size_t k) { return k < text.size() && std::isalnum(static_cast<unsigned char>(text[k])); };
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const bool alone = k == 0 || !alnum(k - 1);
    if (text[k] == 'x' && alone && k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k + 1]))) {
      std::size_t end = k + 1;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      out += "$x_{" + text.substr(k + 1, end - k - 1) + "}$";
      k = end - 1;
    } else if ((text[k] == 'z' || text[k] == 'b') && alone && !alnum(k + 1)) {
      out += std::string("$") + text[k] + "$";
    } else {
      out += text[k];
    }
  }
  return out;
}

Words texWords(const WorkedSolution& ws, bool fractions) {
  Words w;
  w.number = [fractions](const lp::Rational& x) { return texNumber(numberText(x, fractions)); };
  // A name's trailing digits as its index: "x_{12}", "s_{1}"; "\_" for "_".
  w.variable = [&p = ws.program](int k) {
    const std::string name = variable(p, k);
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    std::string stem;
    for (std::size_t i = 0; i < digits; ++i) stem += name[i] == '_' ? std::string("\\_") : std::string(1, name[i]);
    if (digits == name.size() || digits == 0) return "\\mathit{" + stem + name.substr(digits) + "}";
    return (digits == 1 ? stem : "\\mathit{" + stem + "}") + "_{" + name.substr(digits) + "}";
  };
  w.minus = "-";
  w.geq = "\\geq";
  w.dots = "\\ldots";
  w.formula = [](const std::string& text) { return "$" + text + "$"; };
  w.prose = texProse;
  w.zRowDifference = ws.program.maximise ? "$c_j - z_j$" : "$z_j - c_j$";
  w.spaceBeforeVariable = false;
  return w;
}

// The A4 text width between margins of 2 cm, in points.
constexpr double kPortraitTextWidth = 483;

// Roughly how wide a tableau is set, in points: a digit half an em (5 pt),
// a fraction as wide as its longer part, every column padded by 12 pt.
double texWidth(const Table& t, bool fractions) {
  double width = 0;
  for (std::size_t j = 0; j < t.header.size(); ++j) {
    std::size_t widest = t.header[j].size();
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      if (j == 0) {
        widest = std::max(widest, t.labels[i].size());
        continue;
      }
      const std::string text = numberText(t.rows[i][j - 1], fractions);
      const auto slash = text.find('/');
      widest = std::max(widest, slash == std::string::npos ? text.size() : std::max(slash, text.size() - slash));
    }
    width += 5.0 * double(widest) + 12;
  }
  return width;
}

// A table of `columns`, its rows already written, shrunk to the page if it
// is wider or taller.
std::string texTable(const std::string& columns, const std::string& rows) {
  return "\\begin{lrbox}{\\tablebox}\n\\begin{tabular}{" + columns + "}\n" + rows +
         "\\end{tabular}\n\\end{lrbox}\n\\fittedtable\n\n";
}

std::string texText(const WorkedSolution& ws, bool fractions) {
  auto number = [&](const lp::Rational& x) { return "$" + texNumber(numberText(x, fractions), "\\dfrac") + "$"; };
  const Words words = texWords(ws, fractions);
  const auto sections = sectionsOf(ws);
  bool wide = false;
  for (const Section& s : sections) wide = wide || texWidth(s.table, fractions) > kPortraitTextWidth;

  std::ostringstream out;
  const auto picture = graph::pictureOfSolve(ws);
  out << "\\documentclass[a4paper]{article}\n\\usepackage[T1]{fontenc}\n\\usepackage{lmodern}\n"
         "\\usepackage{amsmath}\n\\usepackage{graphicx}\n\\usepackage[margin=2cm]{geometry}\n"
      << (picture ? "\\usepackage{tikz}\n" : "")
      << "\\IfFileExists{pdflscape.sty}{\\usepackage{pdflscape}}{\\usepackage{lscape}}\n"
         "% Every row of a table is as tall as its tallest entry, a boxed pivot,\n"
         "% with room to spare, so that no entry touches a rule.\n"
         "\\newsavebox{\\tallestentry}\n"
      << "\\AtBeginDocument{\\sbox{\\tallestentry}{\\fbox{$" << (fractions ? "\\dfrac{0}{0}" : "0") << "$}}}\n"
      << "\\newcommand{\\entrystrut}{\\rule[-\\dimexpr\\dp\\tallestentry+2pt\\relax]{0pt}"
         "{\\dimexpr\\ht\\tallestentry+\\dp\\tallestentry+4pt\\relax}}\n"
         "% A table wider than the line, or taller than most of the page, is\n"
         "% shrunk to fit; none is enlarged.\n"
         "\\newsavebox{\\tablebox}\n"
         "\\newcommand{\\fittedtable}{%\n"
         "  \\ifdim\\wd\\tablebox>\\linewidth\n"
         "    \\sbox{\\tablebox}{\\resizebox{\\linewidth}{!}{\\usebox{\\tablebox}}}%\n"
         "  \\fi\n"
         "  \\ifdim\\dimexpr\\ht\\tablebox+\\dp\\tablebox\\relax>0.8\\textheight\n"
         "    \\sbox{\\tablebox}{\\resizebox*{!}{0.8\\textheight}{\\usebox{\\tablebox}}}%\n"
         "  \\fi\n"
         "  \\noindent\\usebox{\\tablebox}}\n"
         "\\begin{document}\n\\section*{Worked solution}\n\\subsection*{Problem}\n"
         "\\begin{itemize}\n";
  for (const auto& line : problemLines(ws.program, words)) out << "\\item " << line << "\n";
  out << "\\end{itemize}\n" << zRowSentence(ws.program.maximise, words) << "\n\n"
      << texConvention(ws.program.maximise) << "\n\n";
  if (picture) out << "\\subsection*{Graph}\n" << graph::tikzText(*picture) << "\n";
  // Tableaux wider than the text go on landscape pages, together.
  if (wide) out << "\\begin{landscape}\n";
  for (const Section& s : sections) {
    const Table& t = s.table;
    std::ostringstream rows;
    rows << "\\entrystrut ";
    for (std::size_t j = 0; j < t.header.size(); ++j) {
      rows << (j ? " & " : "") << (j == 0 ? t.header[j] : texProse(t.header[j]));
    }
    rows << " \\\\\n\\hline\n";
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      rows << "\\entrystrut " << texProse(t.labels[i]);
      for (std::size_t j = 0; j < t.rows[i].size(); ++j) {
        const bool pivot = int(i) == t.pivotRow && int(j) + 1 == t.pivotCol;
        const std::string cell = i == 0 && !t.big.empty() && t.big[j] != 0 ? texBigM(t.rows[0][j], t.big[j], fractions)
                                                                        : number(t.rows[i][j]);
        rows << " & " << (pivot ? "\\fbox{" + cell + "}" : cell);
      }
      rows << " \\\\\n" << (i == 0 ? "\\hline\n" : "");
    }
    out << "\\subsection*{" << s.title << "}\n"
        << texTable("l|" + std::string(t.header.size() - 2, 'r') + "|r", rows.str()) << texProse(s.note)
        << "\n\n";
  }
  if (wide) out << "\\end{landscape}\n";
  out << "\\subsection*{Outcome}\n\\begin{itemize}\n";
  for (const auto& line : outcomeLines(ws, words)) out << "\\item " << line << "\n";
  out << "\\end{itemize}\n";
  const auto tables = sensitivityTables(ws, fractions);
  if (!tables.empty()) out << "\\subsection*{Sensitivity}\n";
  for (const auto& t : tables) {
    std::ostringstream rows;
    rows << "\\entrystrut ";
    for (std::size_t k = 0; k < t.header.size(); ++k) rows << (k ? " & " : "") << t.header[k];
    rows << " \\\\\n\\hline\n";
    for (const auto& row : t.rows) {
      rows << "\\entrystrut " << texProse(row.front());
      for (std::size_t k = 1; k < row.size(); ++k) {
        const std::string& cell = row[k];
        rows << " & $"
             << (cell == "-∞"   ? std::string("-\\infty")
                 : cell == "+∞" ? std::string("+\\infty")
                                : texNumber(cell, "\\dfrac"))
             << "$";
      }
      rows << " \\\\\n";
    }
    out << "\\subsubsection*{" << t.name << "}\n" << texTable("l" + std::string(t.header.size() - 1, 'r'), rows.str());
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
