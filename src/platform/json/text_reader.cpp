/*
 * Reads JSON text in a single forward pass over text_, with pos_ as the next unread byte. Callers
 * open a container with begin, step through it with next_key or next_element, read each value, and
 * close it with end. Between these calls the state lives in colon_pending_ (a key was read, its
 * colon was not), first_in_container_ (one flag for each open container) and remaining_depth_ (the
 * nesting still allowed). The whole-value readers use explicit stacks instead of recursion, so
 * deep nesting does not use up the call stack. Errors take their line and column from pos_.
 */
#include "platform/json/text_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/base/parse_double.h"
#include "platform/text/hex.h"
#include "platform/text/utf8.h"

namespace scrivly::json {

namespace {

// Takes an int so that the -1 from skip_white_space can be passed directly; it counts as no digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }


constexpr std::string_view kEofValue = "EOF while parsing a value";
constexpr std::string_view kEofObject = "EOF while parsing an object";
constexpr std::string_view kEofList = "EOF while parsing a list";
constexpr std::string_view kEofString = "EOF while parsing a string";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";

// The value of a number's text, or nullopt when it lies beyond the range of a double.
std::optional<double> decimal_value(std::string_view text) {
  // The text must already have passed the number grammar, because a nullopt here is taken to mean
  // out of range and nothing else.
  if (const std::optional<double> value = parse_double(text)) return value;
  // Out of range: beyond the largest double, or so small that it rounds to zero.
  bool negative = text.front() == '-';
  std::size_t exponent_at = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, exponent_at);
  long exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view digits = text.substr(exponent_at + 1);
    bool exponent_negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) {
      // The cap keeps a very long exponent from overflowing the long; 100000 is already far beyond
      // what a double can hold.
      exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    }
    if (exponent_negative) exponent = -exponent;
  }
  // Decimal exponent of the first significant digit.
  long magnitude = 0;
  std::size_t point = mantissa.find('.');
  // The integer part without sign and point: for "-12.5" the substring starts at 1 and has length
  // 3 - 1 = 2, giving "12".
  std::string_view integer = mantissa.substr(negative ? 1 : 0, point == std::string_view::npos ? std::string_view::npos : point - (negative ? 1 : 0));
  std::size_t first_nonzero = integer.find_first_not_of('0');
  if (first_nonzero != std::string_view::npos) {
    // For "123.4" this is 3 - 0 - 1 = 2, since 123.4 is 1.234e2.
    magnitude = static_cast<long>(integer.size() - first_nonzero) - 1;
  } else if (point != std::string_view::npos) {
    std::string_view fraction = mantissa.substr(point + 1);
    std::size_t nz = fraction.find_first_not_of('0');
    // For "0.00012" the first nonzero digit is at index 3 of the fraction, which gives -4. A
    // mantissa of zeros gets a magnitude so low that the result is zero.
    magnitude = nz == std::string_view::npos ? -100000L : -static_cast<long>(nz) - 1;
  }
  // Only the sign of the sum matters, as the two ways to be out of range lie far apart: "1e400"
  // gives 400 and fails, "0.001e-400" gives -403 and becomes zero. The zero keeps the sign of the
  // text.
  if (magnitude + exponent > 0) return std::nullopt;
  return negative ? -0.0 : 0.0;
}

}  // namespace

// Returns the next byte that is not white space without consuming it, or -1 at the end of the
// text. The cast to unsigned char keeps a byte such as 0xFF from being mistaken for that -1.
int TextReader::skip_white_space() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return static_cast<unsigned char>(c);
    ++pos_;
  }
  return -1;
}

Position TextReader::position_at(std::size_t index) const {
  std::string_view before = text_.substr(0, index);
  std::size_t last_newline = before.rfind('\n');
  std::size_t line_start = last_newline == std::string_view::npos ? 0 : last_newline + 1;
  auto lines = static_cast<std::uint64_t>(std::count(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
  return Position{lines + 1, index - line_start};
}

// For errors found after the offending byte was consumed; the column then already includes that
// byte.
Error TextReader::error_here(std::string_view message) const { return Error(std::string(message), position_at(pos_)); }

// For errors found by peeking: the offending byte is still unread, so it is counted here as if it
// had been read. At the end of the text the position stays at the last byte.
Error TextReader::error_at_next(std::string_view message) const {
  return Error(std::string(message), position_at(std::min(text_.size(), pos_ + 1)));
}

Error TextReader::at_value(Error error) { return std::move(error).located(position_at(pos_)); }

Status TextReader::finish() {
  if (skip_white_space() >= 0) return err(error_at_next(kTrailingCharacters));
  return Unit{};
}

// The colon is checked when the value is read, not when the key is, so a missing one is reported
// by the first read after next_key. The flag is cleared first, so the check runs once for each
// key.
Status TextReader::consume_pending_colon() {
  if (!colon_pending_) return Unit{};
  colon_pending_ = false;
  int c = skip_white_space();
  if (c == ':') {
    ++pos_;
    return Unit{};
  }
  if (c < 0) return err(error_at_next(kEofObject));
  return err(error_at_next("expected `:`"));
}

// The caller has consumed the first letter and passes the others, such as "ull" for null. A wrong
// byte is consumed before the comparison, so the error position includes it.
Status TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (at_end()) return err(error_here(kEofValue));
    char got = text_[pos_++];
    if (got != expected) return err(error_here("expected ident"));
  }
  return Unit{};
}

Result<unsigned> TextReader::parse_hex4() {
  if (text_.size() - pos_ < 4) {
    pos_ = text_.size();
    return err(error_here(kEofString));
  }
  unsigned value = 0;
  bool valid = true;
  for (int i = 0; i < 4; ++i) {
    int digit = text::hex_digit_value(text_[pos_ + static_cast<std::size_t>(i)]);
    if (digit < 0) valid = false;
    // A bad digit counts as 0 so that the loop can finish; the error is then placed after all four
    // bytes.
    value = value * 16 + static_cast<unsigned>(std::max(digit, 0));
  }
  pos_ += 4;
  if (!valid) return err(error_here("invalid escape"));
  return value;
}

Status TextReader::parse_escape(std::string& out) {
  if (at_end()) return err(error_here(kEofString));
  char c = text_[pos_++];
  switch (c) {
    case '"': out.push_back('"'); return Unit{};
    case '\\': out.push_back('\\'); return Unit{};
    case '/': out.push_back('/'); return Unit{};
    case 'b': out.push_back('\b'); return Unit{};
    case 'f': out.push_back('\f'); return Unit{};
    case 'n': out.push_back('\n'); return Unit{};
    case 'r': out.push_back('\r'); return Unit{};
    case 't': out.push_back('\t'); return Unit{};
    case 'u': break;
    default: return err(error_here("invalid escape"));
  }
  SCRIVLY_TRY_ASSIGN(unsigned first, parse_hex4());
  if (first >= 0xDC00 && first <= 0xDFFF) return err(error_here("lone leading surrogate in hex escape"));
  if (first < 0xD800 || first > 0xDBFF) {
    text::append_utf8(out, first);
    return Unit{};
  }
  for (char expected : {'\\', 'u'}) {
    if (at_end()) return err(error_here(kEofString));
    if (text_[pos_++] != expected) return err(error_here("unexpected end of hex escape"));
  }
  SCRIVLY_TRY_ASSIGN(unsigned second, parse_hex4());
  if (second < 0xDC00 || second > 0xDFFF) return err(error_here("lone leading surrogate in hex escape"));
  text::append_utf8(out, (((first - 0xD800) << 10) | (second - 0xDC00)) + 0x10000);
  return Unit{};
}

// Expects the opening quote to be consumed already. Clearing first lets next_key use the same
// buffer for one key after another.
Status TextReader::parse_string(std::string& out) {
  out.clear();
  return parse_string_append(out);
}

// Appends the decoded string to what `out` already holds, which lets read_document decode into the
// builder's shared string buffer. On failure the part decoded so far stays in `out`.
Status TextReader::parse_string_append(std::string& out) {
  const std::size_t first = out.size();
  while (true) {
    std::size_t start = pos_;
    skip_plain_string_words();
    while (pos_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++pos_;
    }
    // The whole run up to the next special byte is copied at once; only quotes, backslashes and
    // control characters leave the fast path.
    out.append(text_.substr(start, pos_ - start));
    if (at_end()) return err(error_here(kEofString));
    char c = text_[pos_++];
    if (c == '"') break;
    if (c == '\\') {
      SCRIVLY_TRY(parse_escape(out));
      continue;
    }
    return err(error_here("control character (\\u0000-\\u001F) found while parsing a string"));
  }
  // Only the bytes added by this call are checked, since earlier content of `out` belongs to other
  // strings. Checking once after the closing quote places the error behind the string.
  if (!text::is_valid_utf8(std::string_view(out).substr(first))) return err(error_here("invalid unicode code point"));
  return Unit{};
}

// Moves pos_ only in whole words and stops before a word that may hold a special byte. Callers
// must go on byte by byte from there, both to find the exact byte and to cover the last seven or
// fewer bytes of the text.
void TextReader::skip_plain_string_words() {
  // Eight bytes at a time while none is '"', '\\' or below 0x20. Each test may see a byte that
  // is not there (a borrow from a matching byte below it), never miss one that is.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  // Nonzero when some byte of w is zero: subtracting 1 from a zero byte sets its high bit, and ~w
  // drops bytes whose high bit was set before. XOR with a repeated character turns each match into
  // such a zero byte.
  auto has_zero_byte = [](std::uint64_t w) { return (w - kOnes) & ~w & kHigh; };
  while (pos_ + 8 <= text_.size()) {
    std::uint64_t w;
    std::memcpy(&w, text_.data() + pos_, 8);
    // The same test with 0x20: a byte 0x1F becomes 0xFF and is reported, while bytes of 0x80 and
    // above, as in multi-byte UTF-8, are masked out by ~w.
    const std::uint64_t below_space = (w - 0x20 * kOnes) & ~w & kHigh;
    if (has_zero_byte(w ^ ('"' * kOnes)) | has_zero_byte(w ^ ('\\' * kOnes)) | below_space) return;
    pos_ += 8;
  }
}

// Passes over a string whose opening quote is consumed, without building its text. It checks the
// form of escapes and rejects control characters, but does not pair surrogates or validate UTF-8,
// which only matter when the text is kept.
Status TextReader::ignore_string() {
  while (true) {
    skip_plain_string_words();
    while (pos_ < text_.size()) {
      auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"' || c == '\\' || c < 0x20) break;
      ++pos_;
    }
    if (at_end()) return err(error_here(kEofString));
    char c = text_[pos_++];
    if (c == '"') return Unit{};
    if (c != '\\') return err(error_here("control character (\\u0000-\\u001F) found while parsing a string"));
    if (at_end()) return err(error_here(kEofString));
    char escape = text_[pos_++];
    switch (escape) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u': SCRIVLY_TRY(parse_hex4()); break;
      default: return err(error_here("invalid escape"));
    }
  }
}

// Must be called with pos_ on '-' or a digit. Validates the grammar and gathers the integer digits
// in the same pass; a fraction, an exponent or an integer that does not fit sends the whole text
// to decimal_value.
Result<Number> TextReader::parse_number() {
  std::size_t start = pos_;
  bool negative = text_[pos_] == '-';
  if (negative) ++pos_;
  if (at_end()) return err(error_here(kEofValue));
  char first = text_[pos_++];
  bool integer_form = true;
  std::uint64_t significand = 0;
  bool overflow = false;
  if (first == '0') {
    // A leading zero must stand alone, so "01" fails at the 1.
    if (!at_end() && is_digit(peek_char())) return err(error_at_next(kInvalidNumber));
  } else if (is_digit(first)) {
    significand = static_cast<std::uint64_t>(first - '0');
    while (!at_end() && is_digit(peek_char())) {
      auto digit = static_cast<std::uint64_t>(peek_char() - '0');
      // Tests before multiplying. With significand 1844674407370955161 a next digit 5 still fits,
      // as the limit is that same number, but for 6 the limit drops by one and overflow is set.
      // Further digits are then consumed without being added.
      if (significand > (UINT64_MAX - digit) / 10) overflow = true;
      if (!overflow) significand = significand * 10 + digit;
      ++pos_;
    }
  } else {
    return err(error_here(kInvalidNumber));
  }
  if (!at_end() && peek_char() == '.') {
    integer_form = false;
    ++pos_;
    bool any_digit = false;
    while (!at_end() && is_digit(peek_char())) {
      ++pos_;
      any_digit = true;
    }
    // The point needs at least one digit after it, so "1." fails, with a message that depends on
    // whether the text ended there.
    if (!any_digit) return err(error_at_next(at_end() ? kEofValue : kInvalidNumber));
  }
  if (!at_end() && (peek_char() == 'e' || peek_char() == 'E')) {
    integer_form = false;
    ++pos_;
    if (!at_end() && (peek_char() == '+' || peek_char() == '-')) ++pos_;
    if (at_end()) return err(error_here(kEofValue));
    if (!is_digit(text_[pos_++])) return err(error_here(kInvalidNumber));
    while (!at_end() && is_digit(peek_char())) ++pos_;
  }
  Number number;
  if (integer_form && !overflow) {
    if (!negative) {
      number.kind = Number::Kind::Unsigned;
      number.unsigned_value = significand;
      return number;
    }
    // Zero is left out so that "-0" goes on to the double path, where a sign can be kept;
    // signed_value is thus always negative. Integers below INT64_MIN also become doubles.
    if (significand != 0 && significand <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
      number.kind = Number::Kind::Signed;
      // The magnitude of INT64_MIN is one more than INT64_MAX, so it cannot be converted first and
      // negated afterwards.
      number.signed_value = significand == static_cast<std::uint64_t>(INT64_MAX) + 1
                                ? INT64_MIN
                                : -static_cast<std::int64_t>(significand);
      return number;
    }
  }
  std::optional<double> value = decimal_value(text_.substr(start, pos_ - start));
  if (!value) return err(error_here("number out of range"));
  number.kind = Number::Kind::Float;
  number.float_value = *value;
  return number;
}

// Checks the same grammar as parse_number but computes no value, so a skipped number has no range:
// 1e999 passes here and fails when it is read.
Status TextReader::ignore_number() {
  if (peek_char() == '-') ++pos_;
  char first = at_end() ? '\0' : text_[pos_];
  if (first == '0') {
    ++pos_;
    if (!at_end() && is_digit(peek_char())) return err(error_at_next(kInvalidNumber));
  } else if (is_digit(first)) {
    ++pos_;
    while (!at_end() && is_digit(peek_char())) ++pos_;
  } else {
    if (!at_end()) ++pos_;
    return err(error_here(kInvalidNumber));
  }
  if (!at_end() && peek_char() == '.') {
    ++pos_;
    bool any_digit = false;
    while (!at_end() && is_digit(peek_char())) {
      ++pos_;
      any_digit = true;
    }
    if (!any_digit) return err(error_at_next(kInvalidNumber));
  }
  if (!at_end() && (peek_char() == 'e' || peek_char() == 'E')) {
    ++pos_;
    if (!at_end() && (peek_char() == '+' || peek_char() == '-')) ++pos_;
    if (at_end() || !is_digit(peek_char())) {
      if (!at_end()) ++pos_;
      return err(error_here(kInvalidNumber));
    }
    while (!at_end() && is_digit(peek_char())) ++pos_;
  }
  return Unit{};
}

// Needs an unread byte at pos_, so callers handle white space and the end of the text first. A
// scalar is consumed to describe it, and if it is malformed its own syntax error is returned
// instead. Containers are named without being opened, which leaves the position just before the
// bracket.
Error TextReader::invalid_type_of_next(std::string_view expected) {
  std::string unexpected;
  switch (peek_char()) {
    case 'n': {
      ++pos_;
      if (auto s = parse_ident("ull"); !s) return std::move(s).error();
      unexpected = kDescribeNull;
      break;
    }
    case 't':
    case 'f': {
      bool value = peek_char() == 't';
      ++pos_;
      if (auto s = parse_ident(value ? "rue" : "alse"); !s) return std::move(s).error();
      unexpected = describe_bool(value);
      break;
    }
    case '"': {
      ++pos_;
      std::string text;
      if (auto s = parse_string(text); !s) return std::move(s).error();
      unexpected = describe_string(text);
      break;
    }
    case '[': unexpected = kDescribeSequence; break;
    case '{': unexpected = kDescribeMap; break;
    default: {
      if (peek_char() != '-' && !is_digit(static_cast<unsigned char>(peek_char()))) return error_at_next(kExpectedValue);
      auto number = parse_number();
      if (!number) return std::move(number).error();
      switch (number->kind) {
        case Number::Kind::Unsigned: unexpected = describe_unsigned(number->unsigned_value); break;
        case Number::Kind::Signed: unexpected = describe_signed(number->signed_value); break;
        case Number::Kind::Float: unexpected = describe_float(number->float_value); break;
      }
    }
  }
  return at_value(Error::invalid_type(unexpected, expected));
}

Result<std::string> TextReader::read_string(std::string_view expected) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  if (c != '"') return err(invalid_type_of_next(expected));
  ++pos_;
  std::string out;
  SCRIVLY_TRY(parse_string(out));
  return out;
}

Result<bool> TextReader::read_bool(std::string_view expected) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  if (c != 't' && c != 'f') return err(invalid_type_of_next(expected));
  ++pos_;
  SCRIVLY_TRY(parse_ident(c == 't' ? "rue" : "alse"));
  // `c` still holds the first letter, although pos_ is now past the word.
  return c == 't';
}

Result<Number> TextReader::read_number(std::string_view expected) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  if (c != '-' && !is_digit(c)) return err(invalid_type_of_next(expected));
  return parse_number();
}

Status TextReader::read_null(std::string_view expected) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  if (c != 'n') return err(invalid_type_of_next(expected));
  ++pos_;
  return parse_ident("ull");
}

// A result of false leaves the value unread but has consumed its colon; with the flag cleared, the
// read that follows does not look for a second one. At the end of the text the result is also
// false, and that next read reports the error.
Result<bool> TextReader::take_null() {
  SCRIVLY_TRY(consume_pending_colon());
  if (skip_white_space() != 'n') return false;
  ++pos_;
  SCRIVLY_TRY(parse_ident("ull"));
  return true;
}

// Checks syntax while passing over a value and keeps its own stack, so first_in_container_ is not
// touched. `frame` is the container being worked on; it is off the stack during the inner loop and
// is pushed back once another value is due.
Status TextReader::skip() {
  SCRIVLY_TRY(consume_pending_colon());
  // Open containers, innermost last: '[' or '{'.
  std::vector<char> open;
  while (true) {
    int c = skip_white_space();
    if (c < 0) return err(error_at_next(kEofValue));
    char opened = 0;
    switch (c) {
      case 'n': ++pos_; SCRIVLY_TRY(parse_ident("ull")); break;
      case 't': ++pos_; SCRIVLY_TRY(parse_ident("rue")); break;
      case 'f': ++pos_; SCRIVLY_TRY(parse_ident("alse")); break;
      case '"': ++pos_; SCRIVLY_TRY(ignore_string()); break;
      case '[':
      case '{':
        // Uses the same depth budget as begin, so nesting inside a skipped value counts together
        // with the containers already open around it.
        if (--remaining_depth_ == 0) return err(error_at_next("recursion limit exceeded"));
        ++pos_;
        opened = static_cast<char>(c);
        break;
      default:
        if (c != '-' && !is_digit(c)) return err(error_at_next(kExpectedValue));
        SCRIVLY_TRY(ignore_number());
    }
    char frame = opened;
    // False just after an opening bracket, where a closing bracket or a first value may come but
    // no comma; true once a value or an inner container has ended.
    bool accept_comma = false;
    if (!frame) {
      // A scalar with no container around it was the whole value.
      if (open.empty()) return Unit{};
      frame = open.back();
      open.pop_back();
      accept_comma = true;
    }
    // Close every container that ends here; stop where the next value starts.
    while (true) {
      int next = skip_white_space();
      if (next < 0) return err(error_at_next(frame == '[' ? kEofList : kEofObject));
      if (next == ',' && accept_comma) {
        ++pos_;
        break;
      }
      bool closes = (next == ']' && frame == '[') || (next == '}' && frame == '{');
      if (!closes) {
        if (accept_comma) return err(error_at_next(frame == '[' ? "expected `,` or `]`" : "expected `,` or `}`"));
        break;
      }
      // In `[1,{"a":2}]` the brace after 2 closes the object, the array comes off the stack as the
      // new frame, and its bracket then closes it with the stack empty, which ends the skip.
      ++pos_;
      ++remaining_depth_;
      accept_comma = true;
      if (open.empty()) return Unit{};
      frame = open.back();
      open.pop_back();
    }
    // In an object the key and its colon are passed here, so the outer loop always starts at a
    // value.
    if (frame == '{') {
      int next = skip_white_space();
      if (next < 0) return err(error_at_next(kEofObject));
      if (next != '"') return err(error_at_next("key must be a string"));
      ++pos_;
      SCRIVLY_TRY(ignore_string());
      next = skip_white_space();
      if (next < 0) return err(error_at_next(kEofObject));
      if (next != ':') return err(error_at_next("expected `:`"));
      ++pos_;
    }
    open.push_back(frame);
  }
}

// `next` is the unread byte at pos_, as returned by skip_white_space. For null the Content is
// returned as constructed. Brackets must be handled by the caller; here they would fail with
// "expected value".
Result<Content> TextReader::read_scalar_content(int next) {
  Content value;
  switch (next) {
    case 'n': ++pos_; SCRIVLY_TRY(parse_ident("ull")); return value;
    case 't':
    case 'f':
      ++pos_;
      SCRIVLY_TRY(parse_ident(next == 't' ? "rue" : "alse"));
      value.kind = Content::Kind::Bool;
      value.boolean = next == 't';
      return value;
    case '"':
      ++pos_;
      SCRIVLY_TRY(parse_string(value.text));
      value.kind = Content::Kind::String;
      return value;
    default: break;
  }
  if (next != '-' && !is_digit(next)) return err(error_at_next(kExpectedValue));
  SCRIVLY_TRY_ASSIGN(Number number, parse_number());
  switch (number.kind) {
    case Number::Kind::Unsigned: value.kind = Content::Kind::Unsigned; value.unsigned_value = number.unsigned_value; break;
    case Number::Kind::Signed: value.kind = Content::Kind::Signed; value.signed_value = number.signed_value; break;
    case Number::Kind::Float: value.kind = Content::Kind::Float; value.float_value = number.float_value; break;
  }
  return value;
}

namespace {

// How read_tree builds Content: members in order, repeats kept.
struct ContentBuilder {
  using Value = Content;
  static Value array() { return Content::array(); }
  static Value object() { return Content::object(); }
  static Value scalar(Content&& scalar) { return std::move(scalar); }
  static void append(Value& array, Value&& item) { array.items.push_back(std::move(item)); }
  static void add_member(Value& object, std::string&& key, Value&& item) {
    object.members.emplace_back(std::move(key), std::move(item));
  }
};

// How read_tree builds a parsed value: of a repeated key the last value stays.
struct ValueBuilder {
  using Value = nlohmann::json;
  static Value array() { return nlohmann::json::array(); }
  static Value object() { return nlohmann::json::object(); }
  // Null has no case of its own and comes out of the default branch. The text is moved, so the
  // scalar is spent afterwards.
  static Value scalar(Content&& scalar) {
    switch (scalar.kind) {
      case Content::Kind::Bool: return scalar.boolean;
      case Content::Kind::Unsigned: return scalar.unsigned_value;
      case Content::Kind::Signed: return scalar.signed_value;
      case Content::Kind::Float: return scalar.float_value;
      case Content::Kind::String: return std::move(scalar.text);
      default: return nullptr;
    }
  }
  static void append(Value& array, Value&& item) { array.push_back(std::move(item)); }
  static void add_member(Value& object, std::string&& key, Value&& item) {
    auto& members = object.get_ref<nlohmann::json::object_t&>();
    auto [member, added] = members.try_emplace(std::move(key), std::move(item));
    // try_emplace leaves its arguments unmoved when the key exists, so `item` still holds the new
    // value and can replace the old one.
    if (!added) member->second = std::move(item);
  }
};

}  // namespace

// Builds a whole value with an explicit stack of unfinished containers; Builder decides the result
// type and what happens to repeated keys. For `{"a":[1]}` the 1 is appended to the array, the
// closed array becomes `value` and is added under "a", and the closed object is returned once the
// stack is empty.
template <class Builder>
Result<typename Builder::Value> TextReader::read_tree() {
  using Value = typename Builder::Value;
  struct Frame {
    Value node;
    Form form;
    std::string key;  // of the member being read
  };
  std::vector<Frame> open;
  while (true) {
    SCRIVLY_TRY(consume_pending_colon());
    int next = skip_white_space();
    if (next < 0) return err(error_at_next(kEofValue));
    Value value;
    bool have_value = false;
    if (next == '[' || next == '{') {
      // Goes through begin so that depth and first-entry state are kept as for any other
      // container; each is undone by the matching end below.
      SCRIVLY_TRY_ASSIGN(Form form, begin("any value", true, true));
      open.push_back(Frame{form == Form::Array ? Builder::array() : Builder::object(), form, {}});
    } else {
      SCRIVLY_TRY_ASSIGN(Content scalar, read_scalar_content(next));
      value = Builder::scalar(std::move(scalar));
      have_value = true;
    }
    // Attach finished values and close finished containers until a new value is due.
    while (true) {
      if (have_value) {
        if (open.empty()) return value;
        Frame& top = open.back();
        if (top.form == Form::Array) Builder::append(top.node, std::move(value));
        else Builder::add_member(top.node, std::move(top.key), std::move(value));
        have_value = false;
      }
      // The stack cannot be empty here: either a container was just pushed, or a finished value
      // was attached to one.
      Frame& top = open.back();
      if (top.form == Form::Array) {
        SCRIVLY_TRY_ASSIGN(bool more, next_element());
        if (more) break;
      } else {
        SCRIVLY_TRY_ASSIGN(auto member_key, next_key());
        if (member_key) {
          // The key is copied because key_ is overwritten by the keys of any object inside this
          // member's value.
          top.key.assign(*member_key);
          break;
        }
      }
      SCRIVLY_TRY(end(top.form, Unit{}));
      // The finished container is moved out before its frame is dropped, then goes through the
      // loop again as a value for its parent.
      value = std::move(top.node);
      open.pop_back();
      have_value = true;
    }
  }
}

Result<Content> TextReader::read_content() { return read_tree<ContentBuilder>(); }

// Follows the same path as read_tree but reports each value to the builder as it is met, so its
// stack needs only the form of each open container.
Result<Document> TextReader::read_document() {
  DocumentBuilder builder(text_.size() - pos_);
  std::vector<Form> open;  // the containers being read, innermost last
  while (true) {
    SCRIVLY_TRY(consume_pending_colon());
    const int next = skip_white_space();
    if (next < 0) return err(error_at_next(kEofValue));
    switch (next) {
      case '[':
      case '{': {
        SCRIVLY_TRY_ASSIGN(const Form form, begin("any value", true, true));
        builder.open(form == Form::Array ? Document::Kind::Array : Document::Kind::Object);
        open.push_back(form);
        break;
      }
      case 'n': ++pos_; SCRIVLY_TRY(parse_ident("ull")); builder.add_null(); break;
      case 't': ++pos_; SCRIVLY_TRY(parse_ident("rue")); builder.add_bool(true); break;
      case 'f': ++pos_; SCRIVLY_TRY(parse_ident("alse")); builder.add_bool(false); break;
      case '"': {
        ++pos_;
        // The string is decoded straight into the shared buffer; the size taken beforehand marks
        // where it begins.
        const std::size_t start = builder.strings().size();
        SCRIVLY_TRY(parse_string_append(builder.strings()));
        builder.add_string_from(start);
        break;
      }
      default: {
        if (next != '-' && !is_digit(next)) return err(error_at_next(kExpectedValue));
        SCRIVLY_TRY_ASSIGN(const Number number, parse_number());
        switch (number.kind) {
          case Number::Kind::Unsigned: builder.add_unsigned(number.unsigned_value); break;
          case Number::Kind::Signed: builder.add_signed(number.signed_value); break;
          case Number::Kind::Float: builder.add_float(number.float_value); break;
        }
      }
    }
    // Close finished containers until a new value is due.
    while (true) {
      // Reached after a top-level scalar or after the outermost container was closed.
      if (open.empty()) return std::move(builder).take();
      if (open.back() == Form::Array) {
        SCRIVLY_TRY_ASSIGN(const bool more, next_element());
        if (more) break;
      } else {
        SCRIVLY_TRY_ASSIGN(const auto key, next_key());
        if (key) {
          // Object members are counted with their key, before the value is read, while the object
          // is still the innermost open container.
          builder.count();
          builder.add_string(*key);
          break;
        }
      }
      SCRIVLY_TRY(end(open.back(), Unit{}));
      builder.close();
      open.pop_back();
    }
    // Array elements are counted once next_element has announced them and before they are read.
    // For `[1,2]` this runs after the bracket and after the 1; an empty array never gets here.
    if (open.back() == Form::Array) builder.count();
  }
}

Result<nlohmann::json> TextReader::read_value() { return read_tree<ValueBuilder>(); }

// Accepts "name" or {"name": null} and returns the index of the first match in `names`. A value of
// another kind fails with "expected value" rather than with a type message.
Result<std::size_t> TextReader::read_unit_variant(std::span<const std::string_view> names) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  auto identify = [&]() -> Result<std::size_t> {
    SCRIVLY_TRY_ASSIGN(std::string name, read_string("variant identifier"));
    auto found = std::find(names.begin(), names.end(), name);
    // The name has been consumed, so the error is placed right behind it.
    if (found == names.end()) return err(at_value(Error::unknown_variant(name, names)));
    return static_cast<std::size_t>(found - names.begin());
  };
  if (c == '"') return identify();
  if (c != '{') return err(error_at_next(kExpectedValue));
  // The object form is read without begin and end, so the depth is counted by hand and
  // first_in_container_ stays unchanged.
  if (--remaining_depth_ == 0) return err(error_at_next("recursion limit exceeded"));
  ++pos_;
  SCRIVLY_TRY_ASSIGN(std::size_t index, identify());
  // Set by hand as next_key would do, so that read_null takes the colon before the null.
  colon_pending_ = true;
  SCRIVLY_TRY(read_null("unit"));
  ++remaining_depth_;
  int close = skip_white_space();
  if (close == '}') {
    ++pos_;
    return index;
  }
  return err(error_here(close < 0 ? kEofObject : kExpectedValue));
}

// Each successful call needs exactly one end, which gives back the depth and pops the flag pushed
// here. The kind is checked before the depth, so a value of the wrong kind is reported as such
// even at the limit.
Result<Form> TextReader::begin(std::string_view expected, bool object_allowed, bool array_allowed) {
  SCRIVLY_TRY(consume_pending_colon());
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(kEofValue));
  bool opens = (c == '{' && object_allowed) || (c == '[' && array_allowed);
  if (!opens) return err(invalid_type_of_next(expected));
  if (--remaining_depth_ == 0) return err(error_at_next("recursion limit exceeded"));
  ++pos_;
  first_in_container_.push_back(true);
  return c == '{' ? Form::Object : Form::Array;
}

// Moves to the next entry and returns its first byte unread, or nullopt at the closing bracket,
// which is left for end to consume. Before the first entry no separator is expected; a comma there
// is returned as the entry's first byte and is rejected by the code that reads the key or value.
Result<std::optional<int>> TextReader::next_entry(char close, std::string_view eof, std::string_view no_separator) {
  int c = skip_white_space();
  if (c < 0) return err(error_at_next(eof));
  if (c == close) return std::optional<int>();
  if (c == ',' && !first_in_container_.back()) {
    ++pos_;
    c = skip_white_space();
  } else if (first_in_container_.back()) {
    first_in_container_.back() = false;
  } else {
    return err(error_at_next(no_separator));
  }
  if (c < 0) return err(error_at_next(kEofValue));
  // A closing bracket is fine before an entry but not after a comma, so `[1,]` fails here.
  if (c == close) return err(error_at_next(kTrailingComma));
  return std::optional<int>(c);
}

Result<std::optional<std::string_view>> TextReader::next_key() {
  SCRIVLY_TRY_ASSIGN(std::optional<int> c, next_entry('}', kEofObject, "expected `,` or `}`"));
  if (!c) return std::optional<std::string_view>();
  if (*c != '"') return err(error_at_next("key must be a string"));
  ++pos_;
  // The returned view points into key_, so reading another key, also one in a nested object,
  // changes what it shows.
  SCRIVLY_TRY(parse_string(key_));
  colon_pending_ = true;
  return std::optional<std::string_view>(key_);
}

Result<bool> TextReader::next_element() {
  SCRIVLY_TRY_ASSIGN(std::optional<int> c, next_entry(']', kEofList, "expected `,` or `]`"));
  return c.has_value();
}

// Restores the depth and the flags even when `body` failed, so the state matches the container
// outside. The error of the body takes precedence over one found at the closing bracket.
Status TextReader::end(Form form, Status body) {
  ++remaining_depth_;
  first_in_container_.pop_back();
  // The body may have stopped between a key and its value; a colon still pending would otherwise
  // be demanded of the next value outside.
  colon_pending_ = false;
  std::optional<Error> end_error;
  int c = skip_white_space();
  if (form == Form::Object) {
    if (c == '}') {
      ++pos_;
    } else {
      end_error = error_at_next(c < 0 ? kEofObject : c == ',' ? kTrailingComma : kTrailingCharacters);
    }
  } else {
    if (c == ']') {
      ++pos_;
    } else if (c == ',') {
      ++pos_;
      // The code reading an array may stop before its last element, so a comma can be followed by
      // real elements: "trailing characters" for those, "trailing comma" when only the bracket is
      // left.
      end_error = error_at_next(skip_white_space() == ']' ? kTrailingComma : kTrailingCharacters);
    } else {
      end_error = error_at_next(c < 0 ? kEofList : kTrailingCharacters);
    }
  }
  if (!body) return err(at_value(std::move(body).error()));
  if (end_error) return err(std::move(*end_error));
  return Unit{};
}

}  // namespace scrivly::json
