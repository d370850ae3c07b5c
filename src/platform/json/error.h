#pragma once
// The error of the JSON reader and writer: a message, the place where reading stopped when the
// input was text, or the I/O error of a failed write.
//
// Display: "missing field `name` at line 3 column 5", or the message alone without a position.
// Debug:   Error("missing field `name`", line: 3, column: 5), or Error("message") without one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/io_error.h"
#include "platform/base/result.h"

namespace scrivly::json {

// 1-based line; the column counts the bytes of the line up to and including the last one read.
struct Position {
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

class Error {
 public:
  // A message of the reader or of a record's own reading code (no position yet).
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Position position) : message_(std::move(message)), position_(position) {}
  // A failed write of the output.
  static Error io(IoError error);

  // "invalid type: string \"x\", expected u64"; `unexpected` as made by the describe_* functions.
  static Error invalid_type(std::string_view unexpected, std::string_view expected);
  // "invalid value: integer `-1`, expected u64"
  static Error invalid_value(std::string_view unexpected, std::string_view expected);
  // "invalid length 1, expected struct RuleToc with 3 elements"
  static Error invalid_length(std::size_t length, std::string_view expected);
  static Error missing_field(std::string_view key);    // "missing field `key`"
  static Error duplicate_field(std::string_view key);  // "duplicate field `key`"
  // "unknown variant `x`, expected `a`" / "`a` or `b`" / "one of `a`, `b`, `c`"
  static Error unknown_variant(std::string_view variant, std::span<const std::string_view> expected);

  const std::string& message() const { return message_; }
  const std::optional<Position>& position() const { return position_; }
  const std::optional<IoError>& io_error() const { return io_; }

  // The same error placed at `position`, unless it already has a place.
  Error located(Position position) &&;

  std::string display() const;
  std::string debug() const;

  friend bool operator==(const Error&, const Error&) = default;

 private:
  std::string message_;
  std::optional<Position> position_;
  std::optional<IoError> io_;
};

template <class T>
using Result = scrivly::Result<T, Error>;
using Status = scrivly::Status<Error>;

// Descriptions of an unexpected value inside "invalid type" and "invalid value" messages.
std::string describe_string(std::string_view text);  // string "abc" (quoted with escapes)
std::string describe_unsigned(std::uint64_t value);  // integer `5`
std::string describe_signed(std::int64_t value);     // integer `-1`
std::string describe_float(double value);            // floating point `1.5`
std::string describe_bool(bool value);               // boolean `true`
inline constexpr std::string_view kDescribeNull = "null";
inline constexpr std::string_view kDescribeSequence = "sequence";
inline constexpr std::string_view kDescribeMap = "map";

}  // namespace scrivly::json

namespace scrivly {
using JsonError = json::Error;
}  // namespace scrivly
