#pragma once
// A local date and time: an instant (seconds and nanoseconds since 1970-01-01 00:00:00 UTC) with
// the UTC offset at which it is shown. Written as RFC 3339 text such as
// 2025-03-08T21:07:45.123456+08:00 (fraction of 0, 3, 6 or 9 digits; "Z" for a zero offset).

#include <cstdint>
#include <string>
#include <string_view>

#include "error/app_error.h"
#include "platform/base/result.h"

namespace scrivly {

struct LocalDateTime {
  std::int64_t unix_seconds = 0;
  std::uint32_t nanoseconds = 0;  // below one second
  std::int32_t offset_seconds = 0;

  // The current time at the machine's local offset.
  static LocalDateTime now();
  // An instant at the machine's local offset for that instant (UTC when it has none).
  static LocalDateTime at_local_offset(std::int64_t unix_seconds, std::uint32_t nanoseconds);

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

std::string to_rfc3339(const LocalDateTime& time);

// RFC 3339 text: a date, "T" (or "t" or a space), a time with an optional fraction of a second,
// and "Z" (or "z") or an offset +HH:MM / -HH:MM (the colon may be left out). The offset is kept as
// written. Errors: "input contains invalid characters", "premature end of input", "input is out of
// range", "trailing input".
Result<LocalDateTime, std::string> parse_rfc3339(std::string_view text);

// "%Y-%m-%d %H:%M:%S" of the time at its own offset.
std::string format_date_time(const LocalDateTime& time);

// Milliseconds since 1970 as "%Y-%m-%d %H:%M:%S" in UTC (the milliseconds not shown), or the
// General error "时间戳无效" when the date cannot be represented.
AppResult<std::string> format_timestamp_millis(std::int64_t millis);

inline constexpr const char* kInvalidTimestamp = "时间戳无效";


}  // namespace scrivly
