/*
 * Splits selector text into CSS tokens in one left-to-right pass over a byte position. The main
 * loop drops comments, then picks a token kind from the current byte and a little lookahead, and
 * the consume functions move the position past what they read. A token's source is a view into the
 * input, so the input must outlive the tokens, while its value is an unescaped copy. There is no
 * failure result: a byte that starts nothing else becomes a Delim, and a string broken by a
 * newline a BadString. The list ends with an End token.
 */
#include "platform/css/tokenizer.h"

#include <algorithm>
#include <limits>

#include "platform/text/hex.h"
#include "platform/text/utf8.h"

namespace scrivly::css {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_newline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
// Bytes of a multi-byte UTF-8 character are all 0x80 or above, so non-ASCII names pass through
// without decoding. The cast is needed where char is signed and such bytes are negative.
bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool is_name_char(char c) { return is_name_start(c) || is_digit(c) || c == '-'; }

// A code point from an escape; NUL, surrogates and values past U+10FFFF become U+FFFD.
void append_escaped(std::uint32_t cp, std::string& out) {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  text::append_utf8(out, static_cast<char32_t>(cp));
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : s_(text) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    while (true) {
      skip_comments();
      if (pos_ >= s_.size()) break;
      std::size_t start = pos_;
      Token token = next();
      token.source = s_.substr(start, pos_ - start);
      tokens.push_back(std::move(token));
    }
    Token end;
    end.source = s_.substr(s_.size());
    tokens.push_back(std::move(end));
    return tokens;
  }

 private:
  // Reading past the end gives NUL, which lets lookahead skip bounds checks. NUL can also be a
  // real input byte, so has() tells the two apart.
  char at(std::size_t offset) const { return pos_ + offset < s_.size() ? s_[pos_ + offset] : '\0'; }
  bool has(std::size_t offset) const { return pos_ + offset < s_.size(); }

  void skip_comments() {
    while (s_.substr(pos_).starts_with("/*")) {
      std::size_t end = s_.find("*/", pos_ + 2);
      pos_ = end == std::string_view::npos ? s_.size() : end + 2;
    }
  }

  bool valid_escape(std::size_t offset) const { return at(offset) == '\\' && has(offset + 1) && !is_newline(at(offset + 1)); }

  bool starts_identifier(std::size_t offset) const {
    char c = at(offset);
    if (!has(offset)) return false;
    // A hyphen needs a name start, a second hyphen or an escape after it: -a and -- qualify, -1
    // doesn't.
    if (c == '-') return (has(offset + 1) && (is_name_start(at(offset + 1)) || at(offset + 1) == '-')) || valid_escape(offset + 1);
    if (is_name_start(c)) return true;
    return valid_escape(offset);
  }

  bool starts_number(std::size_t offset) const {
    char c = at(offset);
    if (!has(offset)) return false;
    if (c == '+' || c == '-') {
      return (has(offset + 1) && is_digit(at(offset + 1))) ||
             (at(offset + 1) == '.' && has(offset + 2) && is_digit(at(offset + 2)));
    }
    if (c == '.') return has(offset + 1) && is_digit(at(offset + 1));
    return is_digit(c);
  }

  // After the backslash.
  void consume_escape(std::string& out) {
    if (!has(0)) {
      append_escaped(0xFFFD, out);
      return;
    }
    if (text::is_hex_digit(at(0))) {
      std::uint32_t cp = 0;
      // At most six digits are read, so cp stays within 0xFFFFFF and can't overflow.
      for (int i = 0; i < 6 && has(0) && text::is_hex_digit(at(0)); ++i, ++pos_) {
        cp = cp * 16 + static_cast<std::uint32_t>(text::hex_digit_value(at(0)));
      }
      // One white space after the digits ends the escape and belongs to it, with CR LF counting as
      // one: \41 b reads as Ab.
      if (has(0) && is_space(at(0))) {
        if (at(0) == '\r' && at(1) == '\n') ++pos_;
        ++pos_;
      }
      append_escaped(cp, out);
      return;
    }
    // Only one byte is copied. The remaining bytes of a multi-byte character are picked up by the
    // caller's loop as ordinary text.
    out.push_back(s_[pos_++]);
  }

  std::string consume_name() {
    std::string name;
    while (has(0)) {
      if (is_name_char(at(0))) {
        name.push_back(s_[pos_++]);
      } else if (valid_escape(0)) {
        ++pos_;
        consume_escape(name);
      } else {
        break;
      }
    }
    return name;
  }

  Token consume_numeric() {
    Token token;
    token.has_sign = at(0) == '+' || at(0) == '-';
    bool negative = at(0) == '-';
    if (token.has_sign) ++pos_;
    std::int64_t value = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    bool is_integer = true;
    while (has(0) && is_digit(at(0))) {
      int d = at(0) - '0';
      // Checks before multiplying, so a long run of digits stays at kMax instead of overflowing.
      value = value > (kMax - d) / 10 ? kMax : value * 10 + d;
      ++pos_;
    }
    if (at(0) == '.' && is_digit(at(1))) {
      is_integer = false;
      ++pos_;
      while (has(0) && is_digit(at(0))) ++pos_;
    }
    // An exponent needs a digit after e or its sign: 2e3 is a Number, but 2em falls through to a
    // Dimension with unit em.
    if ((at(0) == 'e' || at(0) == 'E') &&
        (is_digit(at(1)) || ((at(1) == '+' || at(1) == '-') && is_digit(at(2))))) {
      is_integer = false;
      pos_ += is_digit(at(1)) ? 1 : 2;
      while (has(0) && is_digit(at(0))) ++pos_;
    }
    // 1.0 and 1e3 leave integer unset although their values are whole. Negating is in range
    // because value never exceeds kMax.
    if (is_integer) token.integer = negative ? -value : value;
    // The unit is a full name, hyphens and digits included: 2n-1 is one Dimension with integer 2
    // and value n-1, while 2n+1 gives 2n and then the signed Number +1.
    if (starts_identifier(0)) {
      token.type = TokenType::Dimension;
      token.value = consume_name();
    } else if (at(0) == '%') {
      ++pos_;
      token.type = TokenType::Percentage;
    } else {
      token.type = TokenType::Number;
    }
    return token;
  }

  Token consume_ident_like() {
    Token token;
    token.value = consume_name();
    // The parenthesis must follow directly; with a space between, the name stays an Ident.
    if (at(0) == '(') {
      ++pos_;
      token.type = TokenType::Function;
    } else {
      token.type = TokenType::Ident;
    }
    return token;
  }

  Token consume_string(char quote) {
    Token token;
    token.type = TokenType::String;
    ++pos_;
    while (has(0)) {
      char c = at(0);
      if (c == quote) {
        ++pos_;
        return token;
      }
      if (is_newline(c)) {
        // The newline isn't consumed, so it starts the Whitespace token that follows.
        token.type = TokenType::BadString;
        return token;
      }
      if (c == '\\') {
        // A backslash as the last byte adds nothing, and the string then closes at the end of
        // input.
        if (!has(1)) {
          ++pos_;
          continue;
        }
        if (is_newline(at(1))) {
          // An escaped newline continues the string on the next line and adds nothing to the
          // value.
          pos_ += (at(1) == '\r' && at(2) == '\n') ? 3 : 2;
          continue;
        }
        ++pos_;
        consume_escape(token.value);
        continue;
      }
      token.value.push_back(c);
      ++pos_;
    }
    return token;  // the end of input closes a string
  }

  Token simple(TokenType type, std::size_t length) {
    Token token;
    token.type = type;
    pos_ += length;
    return token;
  }

  Token delim() {
    Token token;
    token.type = TokenType::Delim;
    // One whole UTF-8 character.
    std::size_t length = 1;
    auto lead = static_cast<unsigned char>(at(0));
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    length = std::min(length, s_.size() - pos_);
    token.value = std::string(s_.substr(pos_, length));
    pos_ += length;
    return token;
  }

  Token next() {
    char c = at(0);
    if (is_space(c)) {
      while (has(0) && is_space(at(0))) ++pos_;
      // The loop has already moved the position, hence length 0.
      return simple(TokenType::Whitespace, 0);
    }
    switch (c) {
      case '"':
      case '\'': return consume_string(c);
      case '#':
        // A Hash accepts names that can't start an identifier: #1a is a Hash with hash_is_id
        // false.
        if (has(1) && (is_name_char(at(1)) || valid_escape(1))) {
          Token token;
          token.type = TokenType::Hash;
          token.hash_is_id = starts_identifier(1);
          ++pos_;
          token.value = consume_name();
          return token;
        }
        return delim();
      case '(': return simple(TokenType::OpenParen, 1);
      case ')': return simple(TokenType::CloseParen, 1);
      case '[': return simple(TokenType::OpenSquare, 1);
      case ']': return simple(TokenType::CloseSquare, 1);
      case '{': return simple(TokenType::OpenCurly, 1);
      case '}': return simple(TokenType::CloseCurly, 1);
      case ',': return simple(TokenType::Comma, 1);
      case ':': return simple(TokenType::Colon, 1);
      case ';': return simple(TokenType::Semicolon, 1);
      case '+':
      case '.':
        if (starts_number(0)) return consume_numeric();
        return delim();
      case '-':
        if (starts_number(0)) return consume_numeric();
        // Tested before identifiers because --> also begins like a name.
        if (at(1) == '-' && at(2) == '>') return simple(TokenType::Cdc, 3);
        if (starts_identifier(0)) return consume_ident_like();
        return delim();
      case '<':
        if (s_.substr(pos_).starts_with("<!--")) return simple(TokenType::Cdo, 4);
        return delim();
      case '@':
        if (starts_identifier(1)) {
          ++pos_;
          Token token;
          token.type = TokenType::AtKeyword;
          token.value = consume_name();
          return token;
        }
        return delim();
      case '\\':
        if (valid_escape(0)) return consume_ident_like();
        return delim();
      case '~':
        // Without the equals sign the character stays a Delim, as in the combinator a ~ b.
        if (at(1) == '=') return simple(TokenType::IncludeMatch, 2);
        return delim();
      case '|':
        if (at(1) == '=') return simple(TokenType::DashMatch, 2);
        return delim();
      case '^':
        if (at(1) == '=') return simple(TokenType::PrefixMatch, 2);
        return delim();
      case '$':
        if (at(1) == '=') return simple(TokenType::SuffixMatch, 2);
        return delim();
      case '*':
        if (at(1) == '=') return simple(TokenType::SubstringMatch, 2);
        return delim();
      default: break;
    }
    if (is_digit(c)) return consume_numeric();
    if (is_name_start(c)) return consume_ident_like();
    return delim();
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text) { return Tokenizer(text).run(); }

std::string render_token(const Token& token) {
  // A run of tabs or newlines shows as one space. Other tokens keep their quotes and escapes as
  // written, and End gives an empty string.
  if (token.type == TokenType::Whitespace) return " ";
  return std::string(token.source);
}

}  // namespace scrivly::css
