// A linear program as a textbook writes it, before its standard form:
//   maximise (or minimise)  z = c.x + constant
//   subject to              each row  a.x <= b,  a.x >= b  or  a.x = b
//                           x >= 0
// with named variables and optionally named rows. The textbook-text parser
// and the LP and MPS readers produce it; standard_form.h turns it into the
// program the tableau works on.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "lp/program.h"

namespace model {

enum class Relation { LessEqual, GreaterEqual, Equal };

struct Row {
  std::string label;            // "" when the row has none
  std::vector<lp::Rational> a;  // one coefficient per variable of the model
  Relation relation = Relation::LessEqual;
  lp::Rational rhs;
  friend bool operator==(const Row&, const Row&) = default;
};

struct Model {
  bool maximise = false;
  std::vector<std::string> variables;  // the names, in the order they first appear
  std::vector<lp::Rational> c;         // one cost per variable
  lp::Rational constant;               // z = c.x + constant
  std::vector<Row> rows;

  // The index (0 ...) of the variable `name`, added with cost 0 and
  // coefficient 0 in every row when it is new.
  int variable(const std::string& name);
  // -1 when there is no variable `name`.
  [[nodiscard]] int find(const std::string& name) const;
  // A new row with a zero coefficient for every variable.
  Row& addRow(std::string label, Relation relation);
  friend bool operator==(const Model&, const Model&) = default;
};

// Replaces the variable `index`, free in sign, by the difference of two
// non-negative ones, "<name>+" in its place and "<name>-" right after it,
// the second with every coefficient negated: x = x+ - x-.
void splitFree(Model& m, int index);

// The bounds of one variable, as LP and MPS files give them; the tableau
// carries only 0 <= x. Nothing stands for minus or plus infinity.
struct Bounds {
  bool lowerInfinite = false;
  lp::Rational lower = 0;
  bool upperInfinite = true;
  lp::Rational upper;
};

// Applies bounds other than 0 <= x < infinity: a fixed variable (lower bound
// = upper bound) is a number and is taken out, its terms moved into the
// constant and the right-hand sides; a free variable (lower bound minus
// infinity) is split as x = x+ - x-; a positive lower bound and a finite
// upper bound each become a row of their own, labelled "<name> lower bound"
// and "<name> upper bound".
// A negative finite lower bound cannot be carried: throws core::Error
// "The lower bound -3 of y is negative: the tableau needs y >= 0 or y free".
// `bounds[k]` belongs to variable k.
void applyBounds(Model& m, const std::vector<Bounds>& bounds);

// A reading error at a place of the text, 1-based; the column counts
// characters (a "≤" is one). Its message starts "Line 3, column 7: ".
class ParseError : public core::Error {
 public:
  ParseError(int line, int column, const std::string& what);
  [[nodiscard]] int line() const { return line_; }
  [[nodiscard]] int column() const { return column_; }

 private:
  int line_;
  int column_;
};

}  // namespace model
