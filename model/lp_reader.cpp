/*
 * Reads a linear program in LP format into a Model. The Lexer first splits the whole text into
 * tokens ending in an End token; the Parser then walks them with one cursor, looking at most one
 * token past the current one, and stops at the first mistake with a ParseError carrying line and
 * column. Section keywords count when they begin a line, which is what ends a list of constraints
 * or bounds. Variables are added at their first mention, so rows and bounds are lengthened as the
 * variable list grows, and parse applies the bounds once the sections have been read.
 */
#include "model/lp_reader.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "number_text/exact_text.h"

namespace model {
namespace {

// Section words, "free" and "inf" arrive as plain Name tokens; the Parser decides by position what
// they mean. A strict < or > has no kind of its own and counts as <= or >=.
enum class Kind { Number, Name, Plus, Minus, Le, Ge, Eq, Colon, End };

struct Token {
  Kind kind = Kind::End;
  int line = 1;
  int column = 1;
  bool lineStart = false;  // the first token of its line
  std::string text;
  lp::Rational number;
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool nameCharacter(unsigned char c) {
  // Bytes from 0x80 up are accepted so that UTF-8 names stay whole. Digits and the full stop may
  // occur inside a name but not begin one, which tokens() checks. Operators, the colon, the
  // asterisk and the backslash are absent, so "x-y" splits into three tokens.
  return std::isalnum(c) || (c >= 0x80) || std::string_view("!\"#$%&()/,.;?@_`'{}|~[]^").find(static_cast<char>(c)) != std::string_view::npos;
}

// The tokens of the whole text, and the constant of glpsol's comment.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  std::vector<Token> tokens() {
    std::vector<Token> out;
    bool lineStart = true;
    for (;;) {
      // Blanks, line ends and comments.
      for (;;) {
        if (at_ >= s_.size()) break;
        const char c = s_[at_];
        if (c == '\n') {
          advance(1);
          lineStart = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
          advance(1);
        } else if (c == '\\' && at_ + 1 < s_.size() && s_[at_ + 1] == '*') {
          // This form has to be tested before the one-line comment, since both begin with a
          // backslash. The search starts behind the opening pair, so its asterisk cannot also
          // close the comment, and an unclosed comment runs to the end of the text.
          const std::size_t close = s_.find("*\\", at_ + 2);
          const std::size_t end = close == std::string_view::npos ? s_.size() : close + 2;
          comment(s_.substr(at_ + 2, (close == std::string_view::npos ? s_.size() : close) - at_ - 2), out);
          advance(end - at_);
        } else if (c == '\\') {
          while (at_ < s_.size() && s_[at_] != '\n') advance(1);
        } else {
          break;
        }
      }
      Token t;
      t.line = line_;
      t.column = column_;
      t.lineStart = lineStart;
      lineStart = false;
      if (at_ >= s_.size()) {
        // The End token is pushed even for an empty text, so the Parser's list has a last element
        // that peek can fall back on.
        out.push_back(t);
        return out;
      }
      const unsigned char c = static_cast<unsigned char>(s_[at_]);
      if (std::isdigit(c) || (c == '.' && at_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_ + 1])))) {
        t.kind = Kind::Number;
        t.text = numberText();
        t.number = number_text::textToRational(t.text, ".");
      } else if (nameCharacter(c) && c != '.') {
        t.kind = Kind::Name;
        while (at_ < s_.size() && nameCharacter(static_cast<unsigned char>(s_[at_]))) {
          t.text += s_[at_];
          advance(1);
        }
      } else if (c == '+' || c == '-') {
        t.kind = c == '+' ? Kind::Plus : Kind::Minus;
        advance(1);
      } else if (c == '<' || c == '>' || c == '=') {
        const bool twice = at_ + 1 < s_.size() && std::string_view("<>=").find(s_[at_ + 1]) != std::string_view::npos;
        const char d = twice ? s_[at_ + 1] : ' ';
        // Either character may carry the direction, so "=<" reads as <= and "=>" as >=. Two equals
        // signs give Eq.
        t.kind = c == '<' || d == '<' ? Kind::Le : c == '>' || d == '>' ? Kind::Ge : Kind::Eq;
        advance(twice ? 2 : 1);
      } else if (c == ':') {
        t.kind = Kind::Colon;
        advance(1);
      } else {
        throw ParseError(line_, column_, "unexpected \"" + std::string(1, static_cast<char>(c)) + "\"");
      }
      out.push_back(std::move(t));
    }
  }

  std::optional<lp::Rational> constant;  // from "\* constant term = 2 *\"

 private:
  void comment(std::string_view body, const std::vector<Token>& before) {
    const std::string key = "constant term =";
    const std::size_t at = body.find(key);
    // A match before the first token is ignored, so a heading comment cannot set the constant.
    // With several matches later on, the last readable one wins.
    if (at == std::string_view::npos || before.empty()) return;
    std::string value(body.substr(at + key.size()));
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of(' ') + 1);
    try {
      constant = number_text::textToRational(value, ".");
    } catch (const core::Error&) {
      // Not glpsol's comment after all: a comment says nothing.
    }
  }
  std::string numberText() {
    std::string out;
    auto digits = [&] {
      while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
        out += s_[at_];
        advance(1);
      }
    };
    digits();
    if (at_ < s_.size() && s_[at_] == '.') {
      out += '.';
      advance(1);
      digits();
    }
    // An exponent is taken when a digit follows the optional sign; otherwise the position stays
    // before the letter, which then starts a name. "2e3" is 2000, while "2ex" is the number 2 and
    // the name ex.
    if (at_ + 1 < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      std::size_t k = at_ + 1;
      if (k < s_.size() && (s_[k] == '+' || s_[k] == '-')) ++k;
      if (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k]))) {
        out += s_.substr(at_, k - at_);
        advance(k - at_);
        digits();
      }
    }
    return out;
  }
  // Moving at_ through here keeps line and column in step with it. UTF-8 continuation bytes
  // (10xxxxxx) add no column, so a multi-byte letter counts once in an error position.
  void advance(std::size_t bytes) {
    for (std::size_t k = 0; k < bytes && at_ < s_.size(); ++k, ++at_) {
      if (s_[at_] == '\n') {
        ++line_;
        column_ = 1;
      } else if ((static_cast<unsigned char>(s_[at_]) & 0xC0) != 0x80) {
        ++column_;
      }
    }
  }

  std::string_view s_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

enum class Section { None, Objective, Constraints, Bounds, Integer, End };

class Parser {
 public:
  // Members are initialised in declaration order, so lexer_ has to stay declared ahead of t_.
  // Tokenising here also means that lexical errors are thrown from the constructor and that
  // lexer_.constant is settled before parse runs.
  explicit Parser(std::string_view text) : lexer_(text), t_(lexer_.tokens()) {}

  Model parse() {
    const Token& first = peek();
    if (!sense(first)) expected("\"Maximize\" or \"Minimize\"");
    next();
    objective();
    if (lexer_.constant) m_.constant += *lexer_.constant;
    while (peek().kind != Kind::End) {
      const Section s = section();
      if (s == Section::Constraints) {
        constraints();
      } else if (s == Section::Bounds) {
        bounds();
      } else if (s == Section::Integer) {
        throw ParseError(peek().line, peek().column,
                         "integer variables (section \"" + peek().text + "\") cannot be solved by the tableau");
      } else if (s == Section::End) {
        break;
      } else {
        expected("\"Subject To\", \"Bounds\" or \"End\"");
      }
    }
    if (m_.rows.empty()) throw ParseError(peek().line, peek().column, "expected \"Subject To\" and a constraint");
    // Names first seen in a later row or under Bounds leave earlier entries short. Rows and bounds
    // are both brought to the full variable count before applyBounds, with zero coefficients and
    // default bounds in the gaps.
    for (Row& r : m_.rows) r.a.resize(m_.variables.size());
    bounds_.resize(m_.variables.size());
    applyBounds(m_, bounds_);
    return m_;
  }

 private:
  const Token& peek(std::size_t ahead = 0) const { return t_[std::min(at_ + ahead, t_.size() - 1)]; }
  const Token& next() { return t_[std::min(at_++, t_.size() - 1)]; }
  [[noreturn]] void expected(const std::string& what) const {
    throw ParseError(peek().line, peek().column, "expected " + what);
  }

  bool sense(const Token& t) {
    if (t.kind != Kind::Name) return false;
    const std::string w = lower(t.text);
    if (w == "maximize" || w == "maximum" || w == "max" || w == "maximise") {
      m_.maximise = true;
      return true;
    }
    if (w == "minimize" || w == "minimum" || w == "min" || w == "minimise") {
      m_.maximise = false;
      return true;
    }
    return false;
  }

  // The section a line-start keyword opens, consuming it; None when the
  // next token opens none.
  Section section() {
    const Token& t = peek();
    if (t.kind != Kind::Name || !t.lineStart) return Section::None;
    const std::string w = lower(t.text);
    if ((w == "subject" && lower(peek(1).text) == "to") || (w == "such" && lower(peek(1).text) == "that")) {
      next();
      next();
      return Section::Constraints;
    }
    if (w == "st" || w == "s.t." || w == "st.") {
      next();
      return Section::Constraints;
    }
    if (w == "bounds" || w == "bound") {
      next();
      return Section::Bounds;
    }
    if (w == "general" || w == "generals" || w == "gen" || w == "integer" || w == "integers" ||
        w == "binary" || w == "binaries" || w == "bin") {
      // Left unconsumed so that parse can quote the word and its position in the error.
      return Section::Integer;
    }
    if (w == "end") {
      next();
      return Section::End;
    }
    return Section::None;
  }
  bool atSection() const {
    const Token& t = peek();
    if (t.kind == Kind::End) return true;
    if (t.kind != Kind::Name || !t.lineStart) return false;
    // A label "name:" on a line of its own is no keyword.
    if (peek(1).kind == Kind::Colon) return false;
    const std::string w = lower(t.text);
    // These words must match those in section(): one known here alone would end a list and then be
    // rejected by parse as no section.
    return (w == "subject" && lower(peek(1).text) == "to") || (w == "such" && lower(peek(1).text) == "that") ||
           w == "st" || w == "s.t." || w == "st." || w == "bounds" || w == "bound" || w == "general" ||
           w == "generals" || w == "gen" || w == "integer" || w == "integers" || w == "binary" ||
           w == "binaries" || w == "bin" || w == "end";
  }

  // Terms until anything but a term: returns the constant; adds to `into`.
  lp::Rational expression(std::vector<lp::Rational>* into, bool objective) {
    lp::Rational constant;
    bool first = true;
    for (;;) {
      if (!first && atSection()) return constant;
      int sign = 1;
      if (peek().kind == Kind::Plus || peek().kind == Kind::Minus) {
        sign = next().kind == Kind::Minus ? -1 : 1;
      } else if (!first) {
        // The first term may lack a sign but a later one needs it, so anything else ends the
        // expression and is left for the caller.
        return constant;
      }
      first = false;
      lp::Rational k(sign);
      bool number = false;
      if (peek().kind == Kind::Number) {
        k *= next().number;
        number = true;
      }
      // The section test keeps a constant at the end of the objective apart from the keyword on
      // the next line: in "x + 3" followed by "Subject To", 3 would otherwise become the
      // coefficient of a variable named Subject.
      if (peek().kind == Kind::Name && !(number && atSection())) {
        const int j = m_.variable(next().text);
        if (into) {
          // variable() may just have added j, so the vector grows before it is indexed. Adding
          // rather than assigning lets "2 x + 3 x" give 5.
          into->resize(m_.variables.size());
          (*into)[static_cast<std::size_t>(j)] += k;
        } else {
          m_.c[static_cast<std::size_t>(j)] += k;
        }
      } else if (number && objective) {
        constant += k;
      } else {
        expected(number ? "a variable name" : "a number or a variable name");
      }
    }
  }

  void label(std::string& into) {
    if (peek().kind == Kind::Name && peek(1).kind == Kind::Colon) {
      into = next().text;
      next();
    }
  }

  void objective() {
    std::string name;
    label(name);
    if (atSection()) return;  // an empty objective: z = 0
    m_.constant += expression(nullptr, true);
  }

  lp::Rational signedNumber() {
    int sign = 1;
    if (peek().kind == Kind::Plus || peek().kind == Kind::Minus) sign = next().kind == Kind::Minus ? -1 : 1;
    if (peek().kind != Kind::Number) expected("a number");
    return next().number * sign;
  }

  void constraints() {
    while (!atSection()) {
      Row r;
      label(r.label);
      std::vector<lp::Rational> a;
      const Token start = peek();
      if (start.kind == Kind::Number && (peek(1).kind == Kind::Le || peek(1).kind == Kind::Ge)) {
        throw ParseError(start.line, start.column, "a ranged constraint (l <= ... <= u) is not read: write two rows");
      }
      (void)expression(&a, false);
      const Kind rel = peek().kind;
      if (rel != Kind::Le && rel != Kind::Ge && rel != Kind::Eq) expected("\"<=\", \">=\" or \"=\"");
      next();
      r.relation = rel == Kind::Le ? Relation::LessEqual : rel == Kind::Ge ? Relation::GreaterEqual : Relation::Equal;
      r.rhs = signedNumber();
      a.resize(m_.variables.size());
      r.a = std::move(a);
      // A variable first used in this row widens the rows before it with zeros: after "x + y" and
      // then "y + z" the first row is 1, 1, 0.
      for (Row& earlier : m_.rows) earlier.a.resize(m_.variables.size());
      m_.rows.push_back(std::move(r));
    }
  }

  // An infinity after its sign: "inf", "infinity", any case.
  std::optional<bool> infinity() {
    // Nothing is consumed until the word is recognised, so after an empty result boundValue can
    // still read the sign as part of a number. The result is true for minus infinity and false for
    // plus infinity.
    std::size_t k = 0;
    int sign = 1;
    if (peek().kind == Kind::Plus || peek().kind == Kind::Minus) {
      sign = peek().kind == Kind::Minus ? -1 : 1;
      k = 1;
    }
    const Token& t = peek(k);
    if (t.kind != Kind::Name) return std::nullopt;
    const std::string w = lower(t.text);
    if (w != "inf" && w != "infinity") return std::nullopt;
    for (std::size_t n = 0; n <= k; ++n) next();
    return sign < 0;
  }

  // A value or an infinity: the value, or nothing with `negative` set.
  std::optional<lp::Rational> boundValue(bool& negative) {
    if (const auto inf = infinity()) {
      negative = *inf;
      return std::nullopt;
    }
    return signedNumber();
  }

  // Which bound is meant depends on the relation and the side together. For "4 >= x" the relation
  // is not Le and the variable is not on the left, so the two tests agree and 4 is an upper bound.
  // The opposite bound keeps its earlier value, except that an equality sets both.
  void setBound(Bounds& b, Kind rel, bool variableLeft, const std::optional<lp::Rational>& v, bool negative) {
    // "x <= v" and "v >= x" are upper bounds.
    const bool upper = (rel == Kind::Le) == variableLeft;
    if (rel == Kind::Eq) {
      if (!v) expected("a finite value");
      b.lowerInfinite = b.upperInfinite = false;
      b.lower = b.upper = *v;
    } else if (upper) {
      b.upperInfinite = !v;
      if (v) b.upper = *v;
      if (!v && negative) expected("an upper bound that is not minus infinity");
    } else {
      b.lowerInfinite = !v;
      if (v) b.lower = *v;
      if (!v && !negative) expected("a lower bound that is not plus infinity");
    }
  }

  // A variable may appear under Bounds for the first time, so both lists can grow here. The
  // returned reference is valid until a later call lengthens bounds_.
  Bounds& boundsOf(const std::string& name) {
    const int j = m_.variable(name);
    bounds_.resize(m_.variables.size());
    return bounds_[static_cast<std::size_t>(j)];
  }

  static bool isRelation(Kind k) { return k == Kind::Le || k == Kind::Ge || k == Kind::Eq; }

  void bounds() {
    while (!atSection()) {
      if (peek().kind == Kind::Name && lower(peek().text) != "inf" && lower(peek().text) != "infinity") {
        const std::string name = next().text;
        if (peek().kind == Kind::Name && lower(peek().text) == "free") {
          next();
          Bounds& b = boundsOf(name);
          b.lowerInfinite = true;
          b.upperInfinite = true;
          continue;
        }
        if (!isRelation(peek().kind)) expected("\"free\", \"<=\", \">=\" or \"=\"");
        const Kind rel = next().kind;
        bool negative = false;
        const auto v = boundValue(negative);
        setBound(boundsOf(name), rel, true, v, negative);
        continue;
      }
      // "l <= x" or "l <= x <= u"
      bool negative = false;
      const auto low = boundValue(negative);
      if (!isRelation(peek().kind)) expected("\"<=\", \">=\" or \"=\"");
      const Kind rel = next().kind;
      if (peek().kind != Kind::Name) expected("a variable name");
      const std::string name = next().text;
      Bounds& b = boundsOf(name);
      setBound(b, rel, false, low, negative);
      // In "-2 <= x <= 5" the variable stands right of the first relation and left of the second,
      // so the call above sets the lower bound to -2 and the one below the upper bound to 5.
      if (isRelation(peek().kind)) {
        const Kind second = next().kind;
        bool negative2 = false;
        const auto high = boundValue(negative2);
        setBound(boundsOf(name), second, true, high, negative2);
      }
    }
  }

  Lexer lexer_;
  std::vector<Token> t_;
  std::size_t at_ = 0;
  Model m_;
  // Indexed like m_.variables, though it can be shorter until parse resizes it.
  std::vector<Bounds> bounds_;
};

}  // namespace

Model parseLp(std::string_view text) { return Parser(text).parse(); }

}  // namespace model
