/*
 * Checks integer parsing and checked increments at the edges of the 64-bit types, including which
 * kind of error each bad input gives.
 */
#include "platform/text/integer.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::text {
namespace {

struct SignedCase {
  std::string text;
  std::int64_t value;
  // When set, value is not compared, and the 0 in those rows is a filler.
  std::optional<IntErrorKind> error;
};

// The first fault from the left decides the kind: twenty nines and an "x" give PosOverflow, since
// the number is too large before the "x" is reached.
TEST(ParseIntegerTest, Signed) {
  const std::vector<SignedCase> cases = {
      {"0", 0, std::nullopt},
      {"+7", 7, std::nullopt},
      {"-12", -12, std::nullopt},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), std::nullopt},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::nullopt},
      {"", 0, IntErrorKind::Empty},
      {"+", 0, IntErrorKind::InvalidDigit},
      {"-", 0, IntErrorKind::InvalidDigit},
      {"1a", 0, IntErrorKind::InvalidDigit},
      {" 1", 0, IntErrorKind::InvalidDigit},
      {"--1", 0, IntErrorKind::InvalidDigit},
      {"9223372036854775808", 0, IntErrorKind::PosOverflow},
      {"-9223372036854775809", 0, IntErrorKind::NegOverflow},
      {"99999999999999999999x", 0, IntErrorKind::PosOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = parse_i64(c.text);
    if (c.error) {
      ASSERT_FALSE(v.ok());
      EXPECT_EQ(v.error().kind, *c.error);
    } else {
      ASSERT_TRUE(v.ok());
      EXPECT_EQ(*v, c.value);
    }
  }
}

// A minus sign counts as an invalid digit here, not as NegOverflow.
TEST(ParseIntegerTest, UnsignedTakesPlusButNoMinus) {
  EXPECT_EQ(*parse_u64("+18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(parse_u64("18446744073709551616").error().kind, IntErrorKind::PosOverflow);
  EXPECT_EQ(parse_u64("-1").error().kind, IntErrorKind::InvalidDigit);
  EXPECT_EQ(parse_u64("").error().kind, IntErrorKind::Empty);
}

TEST(ParseIntegerTest, CheckedIncrement) {
  EXPECT_EQ(*checked_increment(std::int64_t{-1}), 0);
  // The argument's type sets the limit: this maximum plus one would fit in 64 unsigned bits, but
  // is an overflow for a signed argument.
  EXPECT_EQ(checked_increment(std::numeric_limits<std::int64_t>::max()).error().kind, IntErrorKind::PosOverflow);
  EXPECT_EQ(checked_increment(std::numeric_limits<std::uint64_t>::max()).error().kind, IntErrorKind::PosOverflow);
}

}  // namespace
}  // namespace scrivly::text
