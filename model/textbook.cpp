/*
 * Reads a model in one pass over the lines of the text. A line with content is cut into tokens by
 * Lexer, and LineParser walks them by recursive descent, looking ahead before it consumes. The
 * first such line must be the objective; later ones go to constraint(), which appends a row or
 * skips a sign line. Variables take their index at first mention, so an early row can be shorter
 * than a later one until parseTextbook pads them at the end. Line numbers and character columns
 * travel along, since errors report both.
 */
#include "model/textbook.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace model {
namespace {

// The strict signs "<" and ">" share Le and Ge with "<=" and ">=". End closes each token list, so
// the parser can look ahead without checking bounds.
enum class Kind { Number, Name, Plus, Minus, Le, Ge, Eq, Colon, Comma, Star, End };

// `number` is filled only for Number and `name` only for Name. A token left as built is the End
// token.
struct Token {
  Kind kind = Kind::End;
  int column = 1;  // 1-based, in characters
  lp::Rational number;
  std::string name;
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// `maximise` is written only on a match; on false the caller's value stays as it was.
bool isSense(const std::string& word, bool& maximise) {
  const std::string w = lower(word);
  if (w == "max" || w == "maximise" || w == "maximize") {
    maximise = true;
    return true;
  }
  if (w == "min" || w == "minimise" || w == "minimize") {
    maximise = false;
    return true;
  }
  return false;
}

// The tokens of one line; `offset` characters of the line were taken off
// before `text`.
class Lexer {
 public:
  // The characters taken off are blanks and "subject to" forms, one byte each, so `offset` counts
  // characters as well as bytes. For "  x1 <= 4" it is 2 and x1 gets column 3.
  Lexer(std::string_view text, int line, int offset) : text_(text), line_(line), column_(offset + 1) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    for (;;) {
      skipBlanks();
      Token t;
      // Taken after the blanks and before the token is consumed, so an error points at the token's
      // first character. The End token gets the column just past the text.
      t.column = column_;
      if (at_ >= text_.size()) {
        out.push_back(t);
        return out;
      }
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      // A point starts a number only when a digit follows; a lone "." ends in the error below. No
      // blank is needed after a number: "3x1" gives Number 3, then Name "x1".
      if (std::isdigit(c) || (c == '.' && at_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_ + 1])))) {
        t.kind = Kind::Number;
        t.number = number();
      } else if (std::isalpha(c)) {
        t.kind = Kind::Name;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
          t.name += text_[at_];
          advance(1);
        }
      } else if (c == '+') {
        t.kind = Kind::Plus;
        advance(1);
      } else if (c == '-') {
        t.kind = Kind::Minus;
        // The signs tested below take three bytes each in UTF-8, hence advance(3), which still
        // moves the column by one.
        advance(1);
      } else if (starts("\u2212")) {  // the minus sign
        t.kind = Kind::Minus;
        advance(3);
      } else if (starts("\u2264")) {
        t.kind = Kind::Le;
        advance(3);
      } else if (starts("\u2265")) {
        t.kind = Kind::Ge;
        advance(3);
      } else if (c == '<') {
        t.kind = Kind::Le;
        advance(starts("<=") ? 2 : 1);
      } else if (c == '>') {
        t.kind = Kind::Ge;
        advance(starts(">=") ? 2 : 1);
      } else if (c == '=') {
        // The two-character forms are tried first; otherwise "=<" would become Eq followed by Le
        // and the constraint would be refused.
        t.kind = starts("=<") ? Kind::Le : starts("=>") ? Kind::Ge : Kind::Eq;
        advance(t.kind == Kind::Eq ? 1 : 2);
      } else if (c == ':') {
        t.kind = Kind::Colon;
        advance(1);
      } else if (c == ',') {
        t.kind = Kind::Comma;
        advance(1);
      } else if (c == '*') {
        t.kind = Kind::Star;
        advance(1);
      } else {
        throw ParseError(line_, column_, "unexpected \"" + std::string(character()) + "\"");
      }
      out.push_back(std::move(t));
    }
  }

 private:
  bool starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  // The whole UTF-8 character at the current place.
  std::string_view character() const {
    std::size_t n = 1;
    while (at_ + n < text_.size() && (static_cast<unsigned char>(text_[at_ + n]) & 0xC0) == 0x80) ++n;
    return text_.substr(at_, n);
  }
  // Moves by bytes but counts characters: UTF-8 continuation bytes (10xxxxxx) leave the column
  // alone. It stops at the end of the text.
  void advance(std::size_t bytes) {
    for (std::size_t k = 0; k < bytes && at_ < text_.size(); ++k, ++at_) {
      if ((static_cast<unsigned char>(text_[at_]) & 0xC0) != 0x80) ++column_;
    }
  }
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) advance(1);
  }
  std::string digits() {
    std::string d;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      d += text_[at_];
      advance(1);
    }
    return d;
  }
  // "12", "0.25", ".5", "2/3", "1.5/2": a decimal, optionally over a whole number.
  lp::Rational number() {
    std::string whole = digits();
    std::string fraction;
    if (at_ < text_.size() && text_[at_] == '.') {
      advance(1);
      fraction = digits();
    }
    // The digits are joined and the point becomes a power of ten: "1.25" gives 125 over 10^2,
    // reduced to 5/4. Base 10 is stated so that a leading zero does not mean octal, and GMP needs
    // the canonical form for later arithmetic and comparisons.
    mpz_class num(whole.empty() && fraction.empty() ? "0" : whole + fraction, 10);
    mpz_class den;
    mpz_ui_pow_ui(den.get_mpz_t(), 10, fraction.size());
    lp::Rational value(num, den);
    value.canonicalize();
    // Blanks may stand before the "/", so the search for it runs ahead. Without one, position and
    // column go back together. "1.5/2" gives 3/2 divided by 2, which is 3/4.
    const std::size_t before = at_;
    const int beforeColumn = column_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == '/') {
      advance(1);
      skipBlanks();
      // Kept from before the digits are read, so that a zero denominator is reported where it
      // starts. Zero has to be refused before the division, which GMP cannot do.
      const int where = column_;
      const std::string d = digits();
      if (d.empty()) throw ParseError(line_, where, "expected the denominator of a fraction");
      const mpz_class q(d, 10);
      if (q == 0) throw ParseError(line_, where, "expected a denominator that is not zero");
      value /= lp::Rational(q);
    } else {
      at_ = before;
      column_ = beforeColumn;
    }
    return value;
  }

  std::string_view text_;
  int line_;
  int column_;
  std::size_t at_ = 0;
};

// A linear expression: a coefficient per variable name, and a constant.
struct Expression {
  // In the order written, with repeats kept: "x + x" gives two entries, which the callers add up.
  std::vector<std::pair<std::string, lp::Rational>> terms;
  lp::Rational constant;
};

// A cursor over the tokens of one line. The list must not be empty, as peek() and next() clamp to
// its last element; Lexer guarantees this with its End token, which is then returned for any place
// past the end.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, int line) : t_(std::move(tokens)), line_(line) {}

  const Token& peek(std::size_t ahead = 0) const { return t_[std::min(at_ + ahead, t_.size() - 1)]; }
  const Token& next() { return t_[std::min(at_++, t_.size() - 1)]; }
  // Reports the column of the current token, so call it before consuming the token that is wrong.
  [[noreturn]] void expected(const std::string& what) const { throw ParseError(line_, peek().column, "expected " + what); }

  // Terms joined by "+" and "-"; stops before any other token, which
  // `after` then names in an error.
  Expression expression(const std::string& after) {
    Expression e;
    bool first = true;
    for (;;) {
      // Only the first term may lack a sign, and a term takes one sign at most: in "x - -3" the
      // second minus fails in term(). "-3x1 + 2" gives the term (x1, -3) and the constant 2.
      int sign = 1;
      if (peek().kind == Kind::Plus || peek().kind == Kind::Minus) {
        sign = next().kind == Kind::Minus ? -1 : 1;
      } else if (!first) {
        // A number or name here means a missing sign, as in "3x1 x2". Other tokens are left for
        // the caller, which knows whether a relation or the end must follow.
        if (peek().kind == Kind::Number || peek().kind == Kind::Name) expected(after);
        return e;
      }
      first = false;
      term(e, sign);
    }
  }

  int line() const { return line_; }

 private:
  void term(Expression& e, int sign) {
    if (peek().kind == Kind::Number) {
      lp::Rational k = next().number * sign;
      // Remembered because "3" alone is a constant, while "3 *" must be followed by a variable.
      const bool star = peek().kind == Kind::Star;
      if (star) next();
      if (peek().kind == Kind::Name) {
        e.terms.emplace_back(next().name, k);
      } else if (star) {
        expected("a variable");
      } else {
        e.constant += k;
      }
    } else if (peek().kind == Kind::Name) {
      e.terms.emplace_back(next().name, lp::Rational(sign));
    } else {
      expected("a number or a variable");
    }
  }

  std::vector<Token> t_;
  std::size_t at_ = 0;
  int line_;
};

// Adds to `offset` instead of setting it, so that parseTextbook can trim again after "subject to"
// and keep the columns right.
std::string_view trimLeft(std::string_view s, int& offset) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
    ++offset;
  }
  return s;
}

// The length of a "subject to" that starts `s`, 0 when there is none.
std::size_t subjectTo(std::string_view s) {
  const std::string l = lower(s.substr(0, 12));
  for (const std::string_view k : {"subject to", "such that", "s.t.", "s.t", "st"}) {
    if (l.rfind(k, 0) != 0) continue;
    const std::size_t n = k.size();
    // The keyword counts only when a blank, a colon or the end follows, so "st1 + x <= 4" stays a
    // constraint. A colon belongs to the length: "st: x1 <= 4" gives 3.
    if (n == s.size() || s[n] == ' ' || s[n] == '\t' || s[n] == ':' || s[n] == '\r') {
      return n < s.size() && s[n] == ':' ? n + 1 : n;
    }
  }
  return 0;
}

// "x1, x2 >= 0" (or a single "x1 >= 0"): a sign line.
bool isSignLine(const LineParser& p) {
  // Works by peek() alone and consumes nothing, so constraint() can still parse the line when the
  // answer is false. "x1 >= 1" is no sign line, as its number is not 0.
  std::size_t k = 0;
  for (;;) {
    if (p.peek(k).kind != Kind::Name) return false;
    ++k;
    if (p.peek(k).kind != Kind::Comma) break;
    ++k;
  }
  return p.peek(k).kind == Kind::Ge && p.peek(k + 1).kind == Kind::Number && p.peek(k + 1).number == 0 &&
         p.peek(k + 2).kind == Kind::End;
}

// Anything but Le and Ge becomes Equal; the caller must have checked that the token is a relation.
Relation relationOf(Kind k) {
  return k == Kind::Le ? Relation::LessEqual : k == Kind::Ge ? Relation::GreaterEqual : Relation::Equal;
}

void constraint(Model& m, LineParser& p) {
  std::string label;
  if (p.peek().kind == Kind::Name && p.peek(1).kind == Kind::Colon) {
    label = p.next().name;
    p.next();
  }
  // Checked after the label, so a labelled sign line is skipped too. It adds neither a row nor a
  // variable to the model.
  if (isSignLine(p)) return;
  // Kept for the error at the end, when both sides are consumed and the current token no longer
  // shows where the constraint began.
  const int start = p.peek().column;
  if (p.peek().kind == Kind::End) p.expected("a constraint after \"" + label + ":\"");
  const Expression left = p.expression("\"+\", \"-\", \"<=\", \">=\" or \"=\"");
  const Kind rel = p.peek().kind;
  if (rel != Kind::Le && rel != Kind::Ge && rel != Kind::Eq) p.expected("\"+\", \"-\", \"<=\", \">=\" or \"=\"");
  p.next();
  if (p.peek().kind == Kind::End) p.expected("a number or a variable");
  const Expression right = p.expression("\"+\", \"-\" or the end of the line");
  if (p.peek().kind != Kind::End) p.expected("\"+\", \"-\" or the end of the line");
  // Every variable to the left, every constant to the right.
  Row r;
  r.label = label;
  r.relation = relationOf(rel);
  // "x1 + 2 <= 3x2 + 7" becomes x1 - 3x2 <= 5: the constant 2 is taken from 7, and the right-hand
  // terms change sign below.
  r.rhs = right.constant - left.constant;
  std::vector<std::pair<std::string, lp::Rational>> terms = left.terms;
  for (const auto& [name, k] : right.terms) terms.emplace_back(name, -k);
  // The names must be registered before r.a is sized, or find() could give an index past its end.
  // Repeated names are then summed into one coefficient.
  for (const auto& term : terms) m.variable(term.first);
  r.a.assign(m.variables.size(), 0);
  for (const auto& [name, k] : terms) r.a[static_cast<std::size_t>(m.find(name))] += k;
  // Terms can cancel: "x1 <= x1 + 3" leaves only zeros and is refused, though a variable was
  // written.
  if (std::all_of(r.a.begin(), r.a.end(), [](const lp::Rational& a) { return a == 0; })) throw ParseError(p.line(), start, "expected a constraint with a variable in it");
  m.rows.push_back(std::move(r));
}

}  // namespace

bool looksLikeTextbook(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  // The first word ends at the first non-letter and must match as a whole, so "maximum 3x" is not
  // taken for a model. The rest of the line is not parsed here.
  std::size_t end = at;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
  bool maximise = false;
  if (!isSense(std::string(text.substr(at, end - at)), maximise)) return false;
  // Something other than blanks before the end of that line.
  for (; end < text.size() && text[end] != '\n'; ++end) {
    if (!std::isspace(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

Model parseTextbook(std::string_view text) {
  Model m;
  bool haveObjective = false;
  int lineNumber = 0;
  int lastWritten = 0;  // the last line that held anything
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further newline the end is text.size(), which also marks the last line for the
    // breaks below.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++lineNumber;
    int offset = 0;
    std::string_view line = trimLeft(text.substr(start, end - start), offset);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) {
      if (end == text.size()) break;
      continue;
    }
    lastWritten = lineNumber;
    if (!haveObjective) {
      LineParser p(Lexer(line, lineNumber, offset).tokens(), lineNumber);
      if (p.peek().kind != Kind::Name || !isSense(p.peek().name, m.maximise)) {
        p.expected("\"max\" or \"min\"");
      }
      p.next();
      // A name directly before "=" is the objective's name and is dropped. Any other name is
      // already the first term.
      if (p.peek().kind == Kind::Name && p.peek(1).kind == Kind::Eq) {
        p.next();
        p.next();
      }
      if (p.peek().kind == Kind::End) p.expected("the objective, such as \"3x1 + 5x2\"");
      const Expression e = p.expression("\"+\", \"-\" or the end of the line");
      if (p.peek().kind != Kind::End) p.expected("\"+\", \"-\" or the end of the line");
      for (const auto& [name, k] : e.terms) m.c[static_cast<std::size_t>(m.variable(name))] += k;
      m.constant = e.constant;
      haveObjective = true;
    } else {
      // Tried on each line after the objective. `offset` grows by the length removed, so columns
      // still refer to the full line.
      if (const std::size_t n = subjectTo(line)) {
        offset += static_cast<int>(n);
        line = trimLeft(line.substr(n), offset);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
      }
      LineParser p(Lexer(line, lineNumber, offset).tokens(), lineNumber);
      constraint(m, p);
    }
    if (end == text.size()) break;
  }
  if (!haveObjective) throw ParseError(1, 1, "expected \"max\" or \"min\"");
  if (m.rows.empty()) throw ParseError(lastWritten + 1, 1, "expected a constraint, such as \"x1 + x2 <= 4\"");
  // A row read before a later variable appeared is too short. With "x1 <= 4" before "x2 <= 3", the
  // first row gets a 0 for x2 here.
  for (Row& r : m.rows) r.a.resize(m.variables.size());
  return m;
}

}  // namespace model
