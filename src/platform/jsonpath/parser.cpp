// Parsing a JSONPath text into a Query. The grammar has no nesting beyond a filter's paths, so the
// parser needs no recursion.

#include "platform/jsonpath/parser.h"

#include "platform/text/integer.h"
#include "platform/text/hex.h"
#include "platform/text/utf8.h"

namespace scrivly::jsonpath {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Member names written without quotes: letters, digits, "_", "-" and any non-ASCII character.
bool is_name_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Reads the text in one forward pass. Each parse method starts at the first character of its part
// and leaves i_ just after it, so the caller carries on from there. Errors report i_, or a saved
// start when a whole token is at fault.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  // "$" alone gives a Query without segments. White space is allowed before the "$" and between
  // segments, but not inside a dotted one such as ". name".
  Result<Query, JsonPathError> run() {
    skip_space();
    if (!eat('$')) return fail(at_end() ? "empty path" : "a path starts with '$'");
    Query query;
    while (true) {
      skip_space();
      if (at_end()) break;
      SCRIVLY_TRY_ASSIGN(Segment segment, parse_segment());
      query.segments.push_back(std::move(segment));
    }
    return query;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }
  // Gives '\0' past the end, the same as a real NUL byte in the text, so code that must tell them
  // apart also asks at_end().
  char peek(std::size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  bool eat(char c) {
    if (peek() != c || at_end()) return false;
    ++i_;
    return true;
  }
  void skip_space() {
    while (!at_end() && is_space(s_[i_])) ++i_;
  }

  Err<JsonPathError> fail(std::string message) const { return err(JsonPathError(std::move(message), i_)); }
  Err<JsonPathError> unexpected() const {
    if (at_end()) return fail("unexpected end of path");
    return fail(std::string("unexpected character '") + s_[i_] + "'");
  }

  Result<Segment, JsonPathError> parse_segment() {
    Segment segment;
    if (eat('.')) {
      // A second dot makes this a descendant segment. Only then may a bracket follow: "..[0]" is
      // read here, while ".[0]" fails on the '['.
      segment.descendants = eat('.');
      if (segment.descendants && peek() == '[') {
        SCRIVLY_TRY_ASSIGN(segment.selectors, parse_bracket());
        return segment;
      }
      if (eat('*')) {
        segment.selectors.push_back(WildcardSelector{});
        return segment;
      }
      // Digits and '-' may stand anywhere in a bare name, so ".a-1" is the single name "a-1".
      std::size_t start = i_;
      while (!at_end() && is_name_char(s_[i_])) ++i_;
      if (i_ == start) return at_end() ? fail("expected a member name after '.'") : unexpected();
      segment.selectors.push_back(NameSelector{std::string(s_.substr(start, i_ - start))});
      return segment;
    }
    if (peek() == '[') {
      SCRIVLY_TRY_ASSIGN(segment.selectors, parse_bracket());
      return segment;
    }
    return unexpected();
  }

  // "[" selector ("," selector)* "]"
  Result<std::vector<Selector>, JsonPathError> parse_bracket() {
    eat('[');
    std::vector<Selector> selectors;
    while (true) {
      skip_space();
      SCRIVLY_TRY_ASSIGN(Selector selector, parse_selector());
      selectors.push_back(std::move(selector));
      skip_space();
      // After a comma another selector must follow: "[1,]" comes back to parse_selector at the ']'
      // and fails as an empty selector, just as "[]" does.
      if (eat(',')) continue;
      if (eat(']')) return selectors;
      return at_end() ? fail("expected ']'") : unexpected();
    }
  }

  Result<Selector, JsonPathError> parse_selector() {
    char c = peek();
    if (at_end()) return fail("expected ']'");
    if (c == '\'' || c == '"') {
      SCRIVLY_TRY_ASSIGN(std::string name, parse_string());
      return Selector(NameSelector{std::move(name)});
    }
    if (c == '*') {
      ++i_;
      return Selector(WildcardSelector{});
    }
    if (c == '?') {
      ++i_;
      SCRIVLY_TRY_ASSIGN(FilterSelector filter, parse_filter());
      return Selector(std::move(filter));
    }
    if (c == ']') return fail("empty selector");
    return parse_index_or_slice();
  }

  // Finding no integer is not an error here: the empty result lets a slice omit a part, and
  // callers that need a number refuse it themselves.
  Result<std::optional<std::int64_t>, JsonPathError> parse_optional_integer() {
    skip_space();
    std::size_t start = i_;
    if (peek() == '-') ++i_;
    while (!at_end() && is_digit(s_[i_])) ++i_;
    if (i_ == start) return std::optional<std::int64_t>();
    auto value = text::parse_i64(s_.substr(start, i_ - start));
    if (!value.ok()) return err(JsonPathError(value.error().display(), start));
    return std::optional<std::int64_t>(*value);
  }

  Result<Selector, JsonPathError> parse_index_or_slice() {
    SCRIVLY_TRY_ASSIGN(std::optional<std::int64_t> first, parse_optional_integer());
    skip_space();
    // Without a ':' this is a plain index and must have a number. "[1:5]" gives start 1 and end 5,
    // while "[::-1]" leaves both empty and sets step to -1.
    if (peek() != ':') {
      if (!first) return unexpected();
      return Selector(IndexSelector{*first});
    }
    ++i_;
    SliceSelector slice{first, std::nullopt, std::nullopt};
    SCRIVLY_TRY_ASSIGN(slice.end, parse_optional_integer());
    skip_space();
    if (eat(':')) {
      SCRIVLY_TRY_ASSIGN(slice.step, parse_optional_integer());
    }
    return Selector(slice);
  }

  // A string in single or double quotes with JSON escapes (and \' inside single quotes).
  Result<std::string, JsonPathError> parse_string() {
    // Callers have already seen the opening quote. Only the same quote ends the string; the other
    // kind is ordinary text.
    char quote = s_[i_++];
    std::string out;
    while (true) {
      if (at_end()) return fail("unterminated string");
      char c = s_[i_];
      if (c == quote) {
        ++i_;
        return out;
      }
      if (c != '\\') {
        out.push_back(c);
        ++i_;
        continue;
      }
      // An invalid escape is reported at its backslash, even when the fault lies in the second
      // half of a surrogate pair.
      std::size_t escape_start = i_;
      ++i_;
      if (at_end()) return fail("unterminated string");
      char e = s_[i_++];
      switch (e) {
        case '"': case '\'': case '\\': case '/': out.push_back(e); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          SCRIVLY_TRY_ASSIGN(char32_t cp, parse_unicode_escape(escape_start));
          text::append_utf8(out, cp);
          break;
        }
        default: return err(JsonPathError("invalid escape in string", escape_start));
      }
    }
  }

  // The length is checked before reading, and i_ moves only after four good digits. "00e9" builds
  // 0, 0, 14, then 14 * 16 + 9 = 233.
  Result<char32_t, JsonPathError> read_hex4(std::size_t escape_start) {
    if (i_ + 4 > s_.size()) return err(JsonPathError("invalid escape in string", escape_start));
    char32_t value = 0;
    for (int k = 0; k < 4; ++k) {
      int digit = text::hex_digit_value(s_[i_ + static_cast<std::size_t>(k)]);
      if (digit < 0) return err(JsonPathError("invalid escape in string", escape_start));
      value = value * 16 + static_cast<char32_t>(digit);
    }
    i_ += 4;
    return value;
  }

  // After "\u": four hex digits, a surrogate pair as two escapes.
  Result<char32_t, JsonPathError> parse_unicode_escape(std::size_t escape_start) {
    SCRIVLY_TRY_ASSIGN(char32_t high, read_hex4(escape_start));
    // A low surrogate cannot come first, and a high one must be followed at once by a low one, so
    // the result is never half a pair.
    if (high >= 0xDC00 && high <= 0xDFFF) return err(JsonPathError("invalid escape in string", escape_start));
    if (high < 0xD800 || high > 0xDBFF) return high;
    if (peek() != '\\' || peek(1) != 'u') return err(JsonPathError("invalid escape in string", escape_start));
    i_ += 2;
    SCRIVLY_TRY_ASSIGN(char32_t low, read_hex4(escape_start));
    if (low < 0xDC00 || low > 0xDFFF) return err(JsonPathError("invalid escape in string", escape_start));
    // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  }

  // After "?": "(" test ")" or a bare test.
  Result<FilterSelector, JsonPathError> parse_filter() {
    skip_space();
    // The opening parenthesis is remembered so that the closing one is demanded only when it was
    // there.
    bool parenthesised = eat('(');
    FilterSelector filter;
    SCRIVLY_TRY_ASSIGN(filter.left, parse_operand());
    skip_space();
    // A literal alone is refused because it has no path to test for existence. Without a
    // comparison `right` stays a default FilterPath, which the evaluator does not read.
    filter.comparison = parse_comparison();
    if (filter.comparison) {
      SCRIVLY_TRY_ASSIGN(filter.right, parse_operand());
    } else if (!std::holds_alternative<FilterPath>(filter.left)) {
      return fail("a filter without a comparison needs a path starting with '@' or '$'");
    }
    skip_space();
    if (parenthesised && !eat(')')) return at_end() ? fail("expected ')'") : unexpected();
    return filter;
  }

  std::optional<Comparison> parse_comparison() {
    struct Operator {
      std::string_view text;
      Comparison comparison;
    };
    // The two-character operators come first: if "<" were tried before "<=", it would match and
    // leave the "=" for parse_operand to refuse.
    static constexpr Operator kOperators[] = {
        {"==", Comparison::Equal}, {"!=", Comparison::NotEqual}, {"<=", Comparison::LessEqual},
        {">=", Comparison::GreaterEqual}, {"<", Comparison::Less}, {">", Comparison::Greater},
    };
    for (const Operator& op : kOperators) {
      // i_ can reach the end of the text but not pass it, so substr does not throw.
      if (s_.substr(i_).starts_with(op.text)) {
        i_ += op.text.size();
        return op.comparison;
      }
    }
    return std::nullopt;
  }

  Result<FilterOperand, JsonPathError> parse_operand() {
    skip_space();
    char c = peek();
    if (at_end()) return fail("unexpected end of path");
    if (c == '@' || c == '$') {
      ++i_;
      SCRIVLY_TRY_ASSIGN(FilterPath path, parse_filter_path(c == '$'));
      return FilterOperand(std::move(path));
    }
    if (c == '\'' || c == '"') {
      SCRIVLY_TRY_ASSIGN(std::string text, parse_string());
      return FilterOperand(nlohmann::json(std::move(text)));
    }
    for (std::string_view word : {"true", "false", "null"}) {
      // The word must end here, so "nullable" is not read as null with something left over.
      if (s_.substr(i_).starts_with(word) && !is_name_char(peek(word.size()))) {
        i_ += word.size();
        return FilterOperand(nlohmann::json::parse(word));
      }
    }
    if (c == '-' || is_digit(c)) return parse_number();
    return unexpected();
  }

  // Gathers the characters that could belong to a number and lets nlohmann judge the whole:
  // "1.2.3" is taken entirely and then refused. A sign inside counts only after an exponent
  // letter, so "1e-5" is one number while "1-5" stops after the 1.
  Result<FilterOperand, JsonPathError> parse_number() {
    std::size_t start = i_;
    if (peek() == '-') ++i_;
    while (!at_end() && (is_digit(s_[i_]) || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E' ||
                         ((s_[i_] == '+' || s_[i_] == '-') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E')))) {
      ++i_;
    }
    // With exceptions turned off, a malformed number comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(s_.substr(start, i_ - start), nullptr, false);
    if (value.is_discarded() || !value.is_number()) return err(JsonPathError("invalid number", start));
    return FilterOperand(std::move(value));
  }

  // ".name", "['name']" and "[n]" steps after "@" or "$".
  Result<FilterPath, JsonPathError> parse_filter_path(bool from_root) {
    FilterPath path{from_root, {}};
    // The loop ends without error at the first character that starts no step, leaving it to the
    // caller. A bare "@" gives no steps and stands for the tested node itself.
    while (true) {
      if (peek() == '.' && !at_end()) {
        ++i_;
        std::size_t start = i_;
        while (!at_end() && is_name_char(s_[i_])) ++i_;
        if (i_ == start) return fail("expected a member name after '.'");
        path.steps.emplace_back(std::string(s_.substr(start, i_ - start)));
      } else if (peek() == '[' && !at_end()) {
        ++i_;
        skip_space();
        if (peek() == '\'' || peek() == '"') {
          SCRIVLY_TRY_ASSIGN(std::string name, parse_string());
          path.steps.emplace_back(std::move(name));
        } else {
          // Wildcards, slices and unions are refused in a filter path, so an operand leads to one
          // value at most.
          SCRIVLY_TRY_ASSIGN(std::optional<std::int64_t> index, parse_optional_integer());
          if (!index) return fail("a filter path takes only names and indexes");
          path.steps.emplace_back(*index);
        }
        skip_space();
        if (!eat(']')) return at_end() ? fail("expected ']'") : unexpected();
      } else {
        return path;
      }
    }
  }

  // This is only a view: names and literals are copied out of it, so the Query does not depend on
  // the text afterwards.
  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

Result<Query, JsonPathError> parse_query(std::string_view text) { return Parser(text).run(); }

}  // namespace scrivly::jsonpath
