/*
 * Checks how times are written as and read from RFC 3339 text, how the JSON form differs from the
 * plain one, and how millisecond timestamps are formatted. Tables of cases pair a value with its
 * text or its error. Tests that depend on the local zone hold a ScopedTimeZone for their whole
 * length, so the results do not change with the machine's setting.
 */
#include "cache/local_date_time.h"

#include <time.h>

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache/local_date_time_json.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

// TZ set for the length of a test (POSIX form, no time zone database needed).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    env_.emplace("TZ", std::string(tz));
    tzset();
  }
  ~ScopedTimeZone() {
    // TZ is put back first so that tzset() reads the old value; the member's own destruction would
    // come too late for that.
    env_.reset();
    tzset();
  }

 private:
  std::optional<testing::ScopedEnv> env_;
};

constexpr std::int64_t k20250308T130745Z = 1741439265;

struct WriteCase {
  LocalDateTime time;
  std::string text;
};

// The fraction has 0, 3, 6 or 9 digits, the fewest that lose nothing: 10000000 ns gives .010. The
// offset changes the time shown, not the instant: 13:07:45 UTC at -05:30 is 07:37:45. Each text
// must also read back as the time it came from.
TEST(Rfc3339, WritesTheShortestFractionAndTheOffset) {
  const std::vector<WriteCase> cases = {
      {{k20250308T130745Z, 0, 0}, "2025-03-08T13:07:45Z"},
      {{k20250308T130745Z, 123000000, 0}, "2025-03-08T13:07:45.123Z"},
      {{k20250308T130745Z, 123456000, 8 * 3600}, "2025-03-08T21:07:45.123456+08:00"},
      {{k20250308T130745Z, 123456789, 8 * 3600}, "2025-03-08T21:07:45.123456789+08:00"},
      {{k20250308T130745Z, 1, -(5 * 3600 + 30 * 60)}, "2025-03-08T07:37:45.000000001-05:30"},
      {{k20250308T130745Z, 10000000, 14 * 3600}, "2025-03-09T03:07:45.010+14:00"},
      {{0, 0, 0}, "1970-01-01T00:00:00Z"},
      {{-1, 0, 0}, "1969-12-31T23:59:59Z"},
      {{951782400, 0, 0}, "2000-02-29T00:00:00Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_rfc3339(c.time), c.text);
    Result<LocalDateTime, std::string> back = parse_rfc3339(c.text);
    ASSERT_TRUE(back.ok()) << c.text << ": " << back.error();
    EXPECT_EQ(*back, c.time) << c.text;
  }
}

struct ParseCase {
  std::string text;
  std::optional<LocalDateTime> expected;
  std::string error;
};

// Digits after the ninth are dropped, and a decimal point needs at least one digit after it. Text
// that ends early, has a wrong character or goes on too long is told apart from well-formed text
// with an impossible value, such as 29 February 2025 or an offset of 24 hours.
TEST(Rfc3339, ReadsItsVariantsAndRefusesTheRest) {
  const std::vector<ParseCase> cases = {
      {"2025-03-08t13:07:45z", LocalDateTime{k20250308T130745Z, 0, 0}, ""},
      {"2025-03-08 21:07:45+0800", LocalDateTime{k20250308T130745Z, 0, 8 * 3600}, ""},
      {"2025-03-08T13:07:45.5Z", LocalDateTime{k20250308T130745Z, 500000000, 0}, ""},
      {"2025-03-08T13:07:45.1234567891Z", LocalDateTime{k20250308T130745Z, 123456789, 0}, ""},
      {"2025-03-08T13:07:45", std::nullopt, "premature end of input"},
      {"2025-03-08", std::nullopt, "premature end of input"},
      {"2025-03-08T13:07:45.Z", std::nullopt, "input contains invalid characters"},
      {"2025/03/08T13:07:45Z", std::nullopt, "input contains invalid characters"},
      {"2025-03-08T13:07:45Z ", std::nullopt, "trailing input"},
      {"2025-02-29T00:00:00Z", std::nullopt, "input is out of range"},
      {"2025-13-01T00:00:00Z", std::nullopt, "input is out of range"},
      {"2025-01-01T24:00:00Z", std::nullopt, "input is out of range"},
      {"2025-01-01T00:00:00+24:00", std::nullopt, "input is out of range"},
  };
  for (const auto& c : cases) {
    Result<LocalDateTime, std::string> parsed = parse_rfc3339(c.text);
    if (c.expected) {
      ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
      EXPECT_EQ(*parsed, *c.expected) << c.text;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.error(), c.error) << c.text;
    }
  }
}

// Reading from JSON keeps the instant but takes the local offset in place of the one in the text.
// Error column 12 is the end of the string: ten characters and two quotes.
TEST(Rfc3339, JsonReadTakesTheLocalOffsetOfTheInstant) {
  ScopedTimeZone east("TST-8");
  json::Result<LocalDateTime> read = json::from_text<LocalDateTime>("\"2025-03-08T13:07:45Z\"");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read->unix_seconds, k20250308T130745Z);
  EXPECT_EQ(read->offset_seconds, 8 * 3600);
  EXPECT_EQ(*json::to_text(*read), "\"2025-03-08T21:07:45+08:00\"");
  EXPECT_EQ(format_date_time(*read), "2025-03-08 21:07:45");

  json::Result<LocalDateTime> bad = json::from_text<LocalDateTime>("\"2025-03-08\"");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().display(), "premature end of input at line 1 column 12");
}

TEST(Rfc3339, NowIsAtTheLocalOffset) {
  // POSIX reverses the sign, so TST+3 is three hours behind UTC.
  ScopedTimeZone west("TST+3");
  LocalDateTime now = LocalDateTime::now();
  EXPECT_EQ(now.offset_seconds, -3 * 3600);
  Result<LocalDateTime, std::string> back = parse_rfc3339(to_rfc3339(now));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, now);
}

struct TimestampCase {
  std::int64_t millis;
  std::optional<std::string> text;  // nullopt: "时间戳无效"
};

// TZ is set to show that it has no effect here. Milliseconds are rounded down, so -1 falls in the
// last second of 1969. Years above 9999 get a plus sign. The accepted range ends with the year
// 262143 and starts with -262144, and one millisecond beyond either end is refused.
TEST(FormatTimestampMillis, FormatsInUtcOrRefusesOutOfRange) {
  ScopedTimeZone east("TST-8");
  const std::vector<TimestampCase> cases = {
      {0, "1970-01-01 00:00:00"},
      {-1, "1969-12-31 23:59:59"},
      {999, "1970-01-01 00:00:00"},
      {1714552200000, "2024-05-01 08:30:00"},
      {253402300799999, "9999-12-31 23:59:59"},
      {253402300800000, "+10000-01-01 00:00:00"},
      {8210298412799999, "+262143-12-31 23:59:59"},
      {8210298412800000, std::nullopt},
      {-8334632851200000, "-262144-01-01 00:00:00"},
      {-8334632851200001, std::nullopt},
      {std::numeric_limits<std::int64_t>::max(), std::nullopt},
      {std::numeric_limits<std::int64_t>::min(), std::nullopt},
  };
  for (const auto& c : cases) {
    AppResult<std::string> text = format_timestamp_millis(c.millis);
    if (c.text) {
      ASSERT_TRUE(text.ok()) << c.millis;
      EXPECT_EQ(*text, *c.text) << c.millis;
    } else {
      ASSERT_FALSE(text.ok()) << c.millis;
      EXPECT_EQ(text.error().kind(), AppError::Kind::General);
      EXPECT_EQ(text.error().display(), "时间戳无效");
    }
  }
}

}  // namespace
}  // namespace scrivly
