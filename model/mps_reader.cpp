/*
 * Turns MPS text into a Model in one pass over the lines. A line starting in the first column
 * selects a section; an indented one is data, and its meaning depends on the section in force.
 * Rows are looked up by name when columns and right-hand sides refer to them, so ROWS has to come
 * before both, and COLUMNS before BOUNDS. Bounds are collected per column and applied only after
 * ENDATA, once no name or index is needed any more.
 */
#include "model/mps_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "number_text/exact_text.h"

namespace model {
namespace {

struct Field {
  std::string text;
  int column = 1;
};

std::vector<Field> fieldsOf(std::string_view line) {
  std::vector<Field> out;
  std::size_t k = 0;
  while (k < line.size()) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t' || line[k] == '\r')) ++k;
    if (k >= line.size()) break;
    Field f;
    f.column = static_cast<int>(k) + 1;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t' && line[k] != '\r') f.text += line[k++];
    out.push_back(std::move(f));
  }
  return out;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

enum class Section { None, Name, ObjSense, Rows, Columns, Rhs, Ranges, Bounds, End };

// Good for one text only: the section, the names and the model build up in the members, and read
// moves the model out at the end.
class Reader {
 public:
  Model read(std::string_view text) {
    std::size_t start = 0;
    int line = 0;
    bool first = true;
    while (start < text.size() && section_ != Section::End) {
      // On a last line without a newline find gives npos; min turns that into the end of the text,
      // and start then lands past it and ends the loop.
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string_view l = text.substr(start, end - start);
      start = end + 1;
      ++line;
      line_ = line;
      if (l.empty() || l.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      // The flag first stays true through blank and comment lines, so the mark counts anywhere
      // ahead of the first section line; an OBJSENSE section comes later and overrides it.
      if (l[0] == '*') {
        // Our own writer's first line names the sense MPS cannot state.
        if (first && l.rfind("* Maximise", 0) == 0) m_.maximise = true;
        continue;
      }
      first = false;
      const std::vector<Field> f = fieldsOf(l);
      if (l[0] != ' ' && l[0] != '\t') {
        header(f);
      } else {
        data(f);
      }
    }
    if (section_ != Section::End) throw ParseError(line + 1, 1, "expected \"ENDATA\"");
    if (objective_.empty()) throw ParseError(1, 1, "expected an N row (the objective) in the ROWS section");
    for (Row& r : m_.rows) r.a.resize(m_.variables.size());
    bounds_.resize(m_.variables.size());
    applyBounds(m_, bounds_);
    return std::move(m_);
  }

 private:
  [[noreturn]] void fail(int column, const std::string& what) const { throw ParseError(line_, column, what); }

  void header(const std::vector<Field>& f) {
    const std::string h = upper(f[0].text);
    if (h == "NAME") {
      section_ = Section::Name;
    } else if (h == "OBJSENSE" || h == "OBJSENSE:") {
      section_ = Section::ObjSense;
      if (f.size() > 1) sense(f[1]);
    } else if (h == "ROWS") {
      section_ = Section::Rows;
    } else if (h == "COLUMNS") {
      section_ = Section::Columns;
    } else if (h == "RHS") {
      section_ = Section::Rhs;
    } else if (h == "RANGES") {
      section_ = Section::Ranges;
    } else if (h == "BOUNDS") {
      section_ = Section::Bounds;
    } else if (h == "ENDATA") {
      section_ = Section::End;
    } else {
      fail(f[0].column, "expected a section (NAME, ROWS, COLUMNS, RHS, BOUNDS, ENDATA), not \"" + f[0].text + "\"");
    }
  }

  void sense(const Field& f) {
    const std::string s = upper(f.text);
    if (s == "MAX" || s == "MAXIMIZE" || s == "MAXIMISE") {
      m_.maximise = true;
    } else if (s == "MIN" || s == "MINIMIZE" || s == "MINIMISE") {
      m_.maximise = false;
    } else {
      fail(f.column, "expected MAX or MIN");
    }
  }

  lp::Rational number(const Field& f) const {
    try {
      // The conversion is given only the field's text, so its core::Error is replaced by a
      // ParseError carrying the line and column.
      return number_text::textToRational(f.text, ".");
    } catch (const core::Error&) {
      fail(f.column, "expected a number, not \"" + f.text + "\"");
    }
  }

  // The row `name` names: -1 the objective, -2 another N row, else its index.
  int rowOf(const Field& f) const {
    if (f.text == objective_) return -1;
    if (std::find(freeRows_.begin(), freeRows_.end(), f.text) != freeRows_.end()) return -2;
    const auto at = rows_.find(f.text);
    if (at == rows_.end()) fail(f.column, "expected a row name of the ROWS section, not \"" + f.text + "\"");
    return at->second;
  }

  // Reads name and number pairs from field `from` on, for COLUMNS and RHS alike; `column` counts
  // only in COLUMNS. An entry for a dropped N row (-2) changes nothing, though its number must
  // still parse.
  void pairs(const std::vector<Field>& f, std::size_t from, int column) {
    if ((f.size() - from) % 2 != 0) fail(f.back().column, "expected a row name and a number");
    for (std::size_t k = from; k + 1 < f.size(); k += 2) {
      const int row = rowOf(f[k]);
      const lp::Rational value = number(f[k + 1]);
      if (section_ == Section::Columns) {
        if (row == -1) {
          // Repeated entries add up: c1 2 and c1 3 for one column give 5. In RHS a later entry
          // replaces the earlier one.
          m_.c[static_cast<std::size_t>(column)] += value;
        } else if (row >= 0) {
          Row& r = m_.rows[static_cast<std::size_t>(row)];
          r.a.resize(m_.variables.size());
          r.a[static_cast<std::size_t>(column)] += value;
        }
      } else if (row == -1) {
        m_.constant = value;  // as glpsol reads the objective's RHS
      } else if (row >= 0) {
        m_.rows[static_cast<std::size_t>(row)].rhs = value;
      }
    }
  }

  void data(const std::vector<Field>& f) {
    switch (section_) {
      case Section::Name:
        return;
      case Section::ObjSense:
        sense(f[0]);
        return;
      case Section::Rows: {
        if (f.size() != 2) fail(f[0].column, "expected a row type (N, L, G, E) and a row name");
        const std::string type = upper(f[0].text);
        const std::string& name = f[1].text;
        if (type == "N") {
          if (objective_.empty()) {
            objective_ = name;
          } else {
            freeRows_.push_back(name);
          }
          return;
        }
        // The comma expression only gives the failing branch the type Relation; fail throws before
        // that value is used.
        const Relation r = type == "L"   ? Relation::LessEqual
                           : type == "G" ? Relation::GreaterEqual
                           : type == "E" ? Relation::Equal
                                         : (fail(f[0].column, "expected a row type N, L, G or E, not \"" + f[0].text + "\""), Relation::Equal);
        rows_[name] = static_cast<int>(m_.rows.size());
        m_.addRow(name, r);
        return;
      }
      case Section::Columns: {
        // Tested before the pairs are read, since rowOf would otherwise report the marker word as
        // an unknown row name.
        if (f.size() >= 2 && (f[1].text == "'MARKER'" || f[1].text == "MARKER")) {
          fail(f[1].column, "integer variables (a MARKER line) cannot be solved by the tableau");
        }
        if (f.size() < 3) fail(f[0].column, "expected a column name, a row name and a number");
        const int column = m_.variable(f[0].text);
        pairs(f, 1, column);
        return;
      }
      // "RHS c1 4 c2 18" has five fields, so the pairs start at 1; "c1 4" has two and they start
      // at 0. The column argument is not looked at in this section.
      case Section::Rhs:
        // The set name is optional: an even count of fields is pairs only.
        pairs(f, f.size() % 2 == 0 ? 0 : 1, 0);
        return;
      case Section::Ranges:
        fail(f[0].column, "a range (RANGES section) is not read: write the row as two rows");
      case Section::Bounds:
        bound(f);
        return;
      case Section::None:
      case Section::End:
        break;
    }
    fail(f[0].column, "expected a section (NAME, ROWS, COLUMNS, RHS, BOUNDS, ENDATA) first");
  }

  void bound(const std::vector<Field>& f) {
    const std::string type = upper(f[0].text);
    const bool valued = type == "UP" || type == "LO" || type == "FX";
    const bool unvalued = type == "FR" || type == "MI" || type == "PL";
    if (type == "BV" || type == "LI" || type == "UI" || type == "SC") {
      fail(f[0].column, "an integer bound (" + type + ") cannot be solved by the tableau");
    }
    if (!valued && !unvalued) fail(f[0].column, "expected a bound type UP, LO, FX, FR, MI or PL");
    // The bound set's name is optional.
    const std::size_t need = valued ? 3 : 2;
    if (f.size() != need && f.size() != need + 1) fail(f[0].column, "expected a bound set, a column name" + std::string(valued ? " and a number" : ""));
    // "UP BND x1 4" has need + 1 fields, so the name is field 2; "UP x1 4" has exactly need fields
    // and the name is field 1.
    const Field& name = f[f.size() == need ? 1 : 2];
    const int j = m_.find(name.text);
    if (j < 0) fail(name.column, "expected a column name of the COLUMNS section, not \"" + name.text + "\"");
    // Growing keeps the bounds already set, and a new entry starts as 0 <= x, so lines for one
    // column combine: LO 1 and then UP 4 give 1 <= x <= 4.
    bounds_.resize(m_.variables.size());
    Bounds& b = bounds_[static_cast<std::size_t>(j)];
    if (type == "FR") {
      b.lowerInfinite = b.upperInfinite = true;
    } else if (type == "MI") {
      // The upper bound stays as it was; b.lower keeps its old value, which applyBounds ignores
      // while the flag is set.
      b.lowerInfinite = true;
    } else if (type == "PL") {
      b.upperInfinite = true;
    } else {
      const lp::Rational v = number(f.back());
      if (type == "UP") {
        b.upperInfinite = false;
        b.upper = v;
      } else if (type == "LO") {
        b.lowerInfinite = false;
        b.lower = v;
      } else {
        // Equal finite bounds are how applyBounds recognises a fixed variable and takes it out.
        b.lowerInfinite = b.upperInfinite = false;
        b.lower = b.upper = v;
      }
    }
  }

  Model m_;
  Section section_ = Section::None;
  int line_ = 0;
  std::string objective_;
  std::vector<std::string> freeRows_;
  // From the name of an L, G or E row to its index in m_.rows; N rows are kept apart in objective_
  // and freeRows_.
  std::map<std::string, int> rows_;
  std::vector<Bounds> bounds_;
};

}  // namespace

Model parseMps(std::string_view text) { return Reader().read(text); }

}  // namespace model
