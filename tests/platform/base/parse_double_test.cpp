/*
 * Runs one table of texts through both the standard parser and the strtod form, so that the two
 * accept the same texts and give the same values. A text must be a number from end to end: spaces,
 * a leading plus, hexadecimal and values out of range give nothing.
 */
#include "platform/base/parse_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace scrivly {
namespace {

struct Case {
  std::string_view text;
  std::optional<double> expected;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

const Case kCases[] = {
    {"0", 0.0},
    {"12.5", 12.5},
    {"-2.5E-3", -0.0025},
    {"1e3", 1000.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"0.1", 0.1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"4.9e-324", 4.9e-324},  // the smallest subnormal: in range
    {"inf", kInf},
    {"-Infinity", -kInf},
    {"1e400", std::nullopt},   // beyond the largest double
    {"-1e400", std::nullopt},
    {"1e-400", std::nullopt},  // rounds to zero
    {"", std::nullopt},
    {"-", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"0x10", std::nullopt},
    {"1e", std::nullopt},
    {"1,5", std::nullopt},
    {"abc", std::nullopt},
};

// An ASSERT here leaves only this helper, at the first case that disagrees about whether there is
// a value.
void expect_cases(std::optional<double> (*parse)(std::string_view)) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> value = parse(c.text);
    ASSERT_EQ(value.has_value(), c.expected.has_value());
    if (value) {
      // Exact equality, not nearness: both forms must round to the same double.
      EXPECT_EQ(*value, *c.expected);
    }
  }
  // Kept out of the table because -0 equals 0 and NaN equals nothing, so == could not check
  // either.
  const std::optional<double> minus_zero = parse("-0");
  ASSERT_TRUE(minus_zero);
  EXPECT_TRUE(*minus_zero == 0 && std::signbit(*minus_zero));
  const std::optional<double> nan = parse("nan");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(ParseDouble, ReadsWholeNumbersAndRejectsTheRest) { expect_cases(&parse_double); }

TEST(ParseDouble, StrtodFormAgreesWithTheStandardOne) { expect_cases(&detail::parse_double_with_strtod); }

// The text need not end where the string_view's storage ends.
TEST(ParseDouble, StopsAtTheEndOfTheView) {
  constexpr std::string_view text = "2.5e1xyz";
  // The view holds "2.5e1" but "xyz" follows it in memory, where a plain strtod call would look
  // on.
  EXPECT_EQ(parse_double(text.substr(0, 5)), 25.0);
  EXPECT_EQ(detail::parse_double_with_strtod(text.substr(0, 5)), 25.0);
}

}  // namespace
}  // namespace scrivly
