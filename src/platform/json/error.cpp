/*
 * Composes the messages for JSON failures and renders them with or without a text position. The
 * factories fix the wording at once, taking the unexpected and expected parts as finished phrases;
 * the describe functions at the end produce such phrases from values. The position is separate and
 * can be added later through located(), so code that knows only the fault need not know where in
 * the text it lies.
 */
#include "platform/json/error.h"

#include "platform/base/debug_text.h"
#include "platform/json/number_text.h"

namespace scrivly::json {

Error Error::io(IoError error) {
  // The text is taken before the error is moved into io_, which keeps the original beside its
  // message.
  Error out(error.display());
  out.io_ = std::move(error);
  return out;
}

Error Error::invalid_type(std::string_view unexpected, std::string_view expected) {
  std::string text = "invalid type: ";
  text += unexpected;
  text += ", expected ";
  text += expected;
  return Error(std::move(text));
}

Error Error::invalid_value(std::string_view unexpected, std::string_view expected) {
  std::string text = "invalid value: ";
  text += unexpected;
  text += ", expected ";
  text += expected;
  return Error(std::move(text));
}

Error Error::invalid_length(std::size_t length, std::string_view expected) {
  // Length 1 with "struct RateLimit with 2 elements" gives "invalid length 1, expected struct
  // RateLimit with 2 elements".
  std::string text = "invalid length " + std::to_string(length) + ", expected ";
  text += expected;
  return Error(std::move(text));
}

Error Error::missing_field(std::string_view key) {
  std::string text = "missing field `";
  text += key;
  text += '`';
  return Error(std::move(text));
}

Error Error::duplicate_field(std::string_view key) {
  std::string text = "duplicate field `";
  text += key;
  text += '`';
  return Error(std::move(text));
}

Error Error::unknown_variant(std::string_view variant, std::span<const std::string_view> expected) {
  std::string text = "unknown variant `";
  text += variant;
  text += "`, ";
  auto quoted = [](std::string_view name) {
    std::string out(1, '`');
    out.append(name).push_back('`');
    return out;
  };
  // The wording follows the number of names: `a` alone, "`a` or `b`" for two, and "one of `a`,
  // `b`, `c`" from three on. An empty list gets its own phrase, as there is nothing to expect.
  if (expected.empty()) {
    text += "there are no variants";
  } else if (expected.size() == 1) {
    text += "expected " + quoted(expected[0]);
  } else if (expected.size() == 2) {
    text += "expected " + quoted(expected[0]) + " or " + quoted(expected[1]);
  } else {
    text += "expected one of ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i > 0) text += ", ";
      text += quoted(expected[i]);
    }
  }
  return Error(std::move(text));
}

Error Error::located(Position position) && {
  if (!position_) position_ = position;
  return std::move(*this);
}

std::string Error::display() const {
  if (!position_) return message_;
  return message_ + " at line " + std::to_string(position_->line) + " column " +
         std::to_string(position_->column);
}

std::string Error::debug() const {
  std::string out = "Error(" + debug_quote(message_);
  if (position_) {
    out += ", line: " + std::to_string(position_->line) + ", column: " + std::to_string(position_->column);
  }
  out += ")";
  return out;
}

// Strings pass through debug_quote, while numbers stand in backticks. Signed and unsigned values
// read alike, as in "integer `7`", so a message does not show which form the reader held.
std::string describe_string(std::string_view text) { return "string " + debug_quote(text); }
std::string describe_unsigned(std::uint64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string describe_signed(std::int64_t value) { return "integer `" + std::to_string(value) + "`"; }
std::string describe_float(double value) { return "floating point `" + format_f64(value) + "`"; }
std::string describe_bool(bool value) { return value ? "boolean `true`" : "boolean `false`"; }

}  // namespace scrivly::json
