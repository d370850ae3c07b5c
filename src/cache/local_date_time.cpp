/*
 * Converts between instants and calendar text with integer arithmetic, asking the system only for
 * the current time and the local offset. Formatting adds the offset to the UTC seconds, splits the
 * sum into date and time fields and prints them. Parsing walks the text once with a cursor, checks
 * the ranges and subtracts the offset again.
 */
#include "cache/local_date_time.h"

#include <time.h>

#include <cstdio>

#include "cache/local_date_time_json.h"

namespace scrivly {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// The years a date can have (those of the date library the file format comes from).
constexpr std::int64_t kMinYear = -262144;
constexpr std::int64_t kMaxYear = 262143;

struct CivilDate {
  std::int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

struct CivilDateTime {
  CivilDate date;
  unsigned hour, minute, second;
};

// Rounds down where C++ division rounds towards zero, so that times before 1970 fall in the right
// day: -1 divided by 86400 gives -1 here, not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(CivilDate date) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // The calendar repeats every 400 years, or 146097 days, so leap years need counting only within
  // one such era.
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t month_index = date.month > 2 ? date.month - 3 : date.month + 9;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0, 31, 61, 92
  // and so on.
  const std::int64_t day_of_year = (153 * month_index + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself the era is
  // 4, year_of_era 369, day_of_year 306 and day_of_era 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + day_of_era - 719468;
}

// Reverses days_from_civil step by step: era, year within it, day of the March-based year, then
// month and day.
CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  const std::int64_t era = floor_div(days, 146097);
  const std::int64_t day_of_era = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day,
  // 146096, in year 399: 145999 / 365 is 399, while 146000 / 365 would be 400.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Undoes the month formula: day_of_year 306 gives 1532 / 153 = 10, which is January.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const unsigned day = static_cast<unsigned>(day_of_year - (153 * month_index + 2) / 5 + 1);
  const unsigned month = static_cast<unsigned>(month_index < 10 ? month_index + 3 : month_index - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

CivilDateTime civil_from_seconds(std::int64_t seconds) {
  const std::int64_t days = floor_div(seconds, kSecondsPerDay);
  // Lies in 0..86399 even for negative input, so the casts to unsigned hold: -1 second is day -1
  // with 86399 left, or 23:59:59.
  const std::int64_t in_day = seconds - days * kSecondsPerDay;
  return {civil_from_days(days), static_cast<unsigned>(in_day / 3600), static_cast<unsigned>(in_day / 60 % 60),
          static_cast<unsigned>(in_day % 60)};
}

bool is_leap_year(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, since it indexes the table.
unsigned days_in_month(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// The year as "%Y" writes it: four digits, or a sign and at least four digits outside 0..9999.
std::string year_text(std::int64_t year) {
  char buffer[24];
  // The width of 5 in the second format counts the sign: -5 becomes "-0005" and 12345 becomes
  // "+12345".
  if (year >= 0 && year <= 9999) std::snprintf(buffer, sizeof buffer, "%04lld", static_cast<long long>(year));
  else std::snprintf(buffer, sizeof buffer, "%+05lld", static_cast<long long>(year));
  return buffer;
}

std::string date_time_text(const CivilDateTime& t, char separator) {
  char rest[32];
  std::snprintf(rest, sizeof rest, "-%02u-%02u%c%02u:%02u:%02u", t.date.month, t.date.day, separator, t.hour, t.minute,
                t.second);
  return year_text(t.date.year) + rest;
}

// The offset is looked up for the given instant, not for today, so summer and winter times each
// get their own.
std::int32_t local_offset_at(std::int64_t unix_seconds) {
  const time_t seconds = static_cast<time_t>(unix_seconds);
  tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

// A cursor over RFC 3339 text.
class Rfc3339Parser {
 public:
  explicit Rfc3339Parser(std::string_view text) : text_(text) {}

  Result<LocalDateTime, std::string> parse() {
    std::int64_t year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    SCRIVLY_TRY(digits(4, year));
    SCRIVLY_TRY(expect('-'));
    SCRIVLY_TRY(digits(2, month));
    SCRIVLY_TRY(expect('-'));
    SCRIVLY_TRY(digits(2, day));
    // The separator is read without expect, so the end has to be checked before indexing.
    if (at_end()) return err(std::string(kPrematureEnd));
    const char separator = text_[pos_++];
    if (separator != 'T' && separator != 't' && separator != ' ') return err(std::string(kInvalid));
    SCRIVLY_TRY(digits(2, hour));
    SCRIVLY_TRY(expect(':'));
    SCRIVLY_TRY(digits(2, minute));
    SCRIVLY_TRY(expect(':'));
    SCRIVLY_TRY(digits(2, second));
    std::uint32_t nanoseconds = 0;
    if (!at_end() && text_[pos_] == '.') {
      ++pos_;
      SCRIVLY_TRY_ASSIGN(nanoseconds, fraction());
    }
    SCRIVLY_TRY_ASSIGN(std::int32_t offset, utc_offset());
    if (!at_end()) return err(std::string(kTrailing));
    // The date and time fields are checked only once the whole text has been read, so a malformed
    // text is reported as such before an impossible date. The month is tested ahead of the day
    // because days_in_month needs a valid one. A second of 60 is refused.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
      return err(std::string(kOutOfRange));
    }
    const std::int64_t local_seconds = days_from_civil({year, month, day}) * kSecondsPerDay + hour * 3600 +
                                       minute * 60 + second;
    // Subtracting the offset gives UTC: 1970-01-01T08:00:00+08:00 has 28800 local seconds and an
    // offset of 28800, so unix_seconds is 0.
    return LocalDateTime{local_seconds - offset, nanoseconds, offset};
  }

 private:
  static constexpr std::string_view kInvalid = "input contains invalid characters";
  static constexpr std::string_view kPrematureEnd = "premature end of input";
  static constexpr std::string_view kOutOfRange = "input is out of range";
  static constexpr std::string_view kTrailing = "trailing input";

  bool at_end() const { return pos_ >= text_.size(); }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Takes exactly `count` digits, so "2025-3-08" fails at the second "-", where the month's other
  // digit is due.
  template <class N>
  Status<std::string> digits(int count, N& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
      if (at_end()) return err(std::string(kPrematureEnd));
      if (!is_digit(text_[pos_])) return err(std::string(kInvalid));
      out = static_cast<N>(out * 10 + (text_[pos_++] - '0'));
    }
    return Unit{};
  }

  Status<std::string> expect(char c) {
    if (at_end()) return err(std::string(kPrematureEnd));
    if (text_[pos_] != c) return err(std::string(kInvalid));
    ++pos_;
    return Unit{};
  }

  // Digits after the point: the first nine give the nanoseconds, the rest are ignored.
  Result<std::uint32_t, std::string> fraction() {
    std::uint32_t value = 0;
    int count = 0;
    while (!at_end() && is_digit(text_[pos_])) {
      // Stopping at nine digits keeps the value below 1000000000, which fits 32 bits however long
      // the fraction is.
      if (count < 9) value = value * 10 + static_cast<std::uint32_t>(text_[pos_] - '0');
      ++count;
      ++pos_;
    }
    if (count == 0) return err(std::string(at_end() ? kPrematureEnd : kInvalid));
    // Scales a short fraction up to nanoseconds: ".5" has one digit and becomes 500000000.
    for (int i = count; i < 9; ++i) value *= 10;
    return value;
  }

  Result<std::int32_t, std::string> utc_offset() {
    if (at_end()) return err(std::string(kPrematureEnd));
    const char sign = text_[pos_++];
    if (sign == 'Z' || sign == 'z') return 0;
    if (sign != '+' && sign != '-') return err(std::string(kInvalid));
    unsigned hours = 0, minutes = 0;
    SCRIVLY_TRY(digits(2, hours));
    if (!at_end() && text_[pos_] == ':') ++pos_;
    SCRIVLY_TRY(digits(2, minutes));
    if (hours > 23 || minutes > 59) return err(std::string(kOutOfRange));
    const std::int32_t offset = static_cast<std::int32_t>(hours * 3600 + minutes * 60);
    return sign == '-' ? -offset : offset;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

LocalDateTime LocalDateTime::now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return at_local_offset(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
}

LocalDateTime LocalDateTime::at_local_offset(std::int64_t unix_seconds, std::uint32_t nanoseconds) {
  return LocalDateTime{unix_seconds, nanoseconds, local_offset_at(unix_seconds)};
}

std::string to_rfc3339(const LocalDateTime& time) {
  // With the offset added first, the split yields the fields as a clock at that offset shows them.
  std::string text = date_time_text(civil_from_seconds(time.unix_seconds + time.offset_seconds), 'T');
  char buffer[16];
  const std::uint32_t ns = time.nanoseconds;
  // Picks the shortest form that loses nothing: 120000000 gives ".120", 123456000 gives ".123456",
  // and 0 adds no fraction.
  if (ns == 0) {
  } else if (ns % 1000000 == 0) {
    std::snprintf(buffer, sizeof buffer, ".%03u", ns / 1000000);
    text += buffer;
  } else if (ns % 1000 == 0) {
    std::snprintf(buffer, sizeof buffer, ".%06u", ns / 1000);
    text += buffer;
  } else {
    std::snprintf(buffer, sizeof buffer, ".%09u", ns);
    text += buffer;
  }
  if (time.offset_seconds == 0) return text + "Z";
  // The sign is taken off before the division, which would otherwise put it in the minutes as
  // well: -19800 prints as "-05:30".
  const std::int32_t magnitude = time.offset_seconds < 0 ? -time.offset_seconds : time.offset_seconds;
  std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", time.offset_seconds < 0 ? '-' : '+', magnitude / 3600,
                magnitude / 60 % 60);
  return text + buffer;
}

Result<LocalDateTime, std::string> parse_rfc3339(std::string_view text) { return Rfc3339Parser(text).parse(); }

std::string format_date_time(const LocalDateTime& time) {
  return date_time_text(civil_from_seconds(time.unix_seconds + time.offset_seconds), ' ');
}

AppResult<std::string> format_timestamp_millis(std::int64_t millis) {
  // Rounds down, so -1 millisecond is shown as 1969-12-31 23:59:59.
  const std::int64_t seconds = floor_div(millis, 1000);
  const CivilDateTime utc = civil_from_seconds(seconds);
  // Any 64-bit millisecond count gets through the arithmetic above without overflow, so the range
  // can be checked on the resulting year.
  if (utc.date.year < kMinYear || utc.date.year > kMaxYear) return err(AppError::general(kInvalidTimestamp));
  return date_time_text(utc, ' ');
}

json::Result<LocalDateTime> read_local_date_time_json(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(std::string text, in.read_string("a formatted date and time string"));
  Result<LocalDateTime, std::string> parsed = parse_rfc3339(text);
  if (!parsed.ok()) return err(in.at_value(json::Error(std::move(parsed).error())));
  // The written offset has served to find the instant and is dropped here: 21:07 at +08:00, read
  // on a machine at +01:00, becomes 14:07.
  return LocalDateTime::at_local_offset(parsed->unix_seconds, parsed->nanoseconds);
}

json::Status write_local_date_time_json(json::Writer& out, const LocalDateTime& time) {
  out.string(to_rfc3339(time));
  return Unit{};
}

}  // namespace scrivly
