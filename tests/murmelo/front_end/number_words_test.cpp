/*
 * Checks how a matched number becomes Chinese words, or no value when it is to be left as it
 * stands. Whole numbers, fractions and refused input each have their own test.
 */
#include "murmelo/front_end/number_words.h"

#include <gtest/gtest.h>

namespace scrivly::murmelo {
namespace {

struct Case {
  const char* digits;
  const char* words;
};

void expect_words(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    auto words = number_match_words(c.digits);
    // Leaves the helper before an empty result is dereferenced. The calling test then carries on,
    // already marked as failed.
    ASSERT_TRUE(words) << c.digits;
    EXPECT_EQ(*words, c.words) << c.digits;
  }
}

TEST(NumberWords, EveryPlaceHasItsOwnUnit) {
  // From 萬 upwards each further digit takes a new unit: 100000 is 一億. A gap of zeros is read as a
  // single 零, however long it is.
  expect_words({
      {"0", "零"},          {"7", "七"},          {"10", "十"},          {"15", "十五"},
      {"20", "二十"},       {"100", "一百"},      {"105", "一百零五"},   {"110", "一百一十"},
      {"115", "一百一十五"}, {"1001", "一千零一"}, {"1050", "一千零五十"}, {"10001", "一萬零一"},
      {"100000", "一億"},   {"123456", "一億二萬三千四百五十六"},
      {"1000000000000001", "一極零一"},
      {"9876543210123456", "九極八載七正六澗五溝四穰三秭二垓一京零一億二萬三千四百五十六"},
  });
}

TEST(NumberWords, FractionsAreRoundedToHundredthsWithJiaoAndFen) {
  // 0.125 rounds to 13 hundredths, 一角三分. Rounding does not carry into the whole part: 2.999 gives
  // 二.
  expect_words({
      {"3.14", "三一角四分"}, {"3.5", "三五角"}, {"3.05", "三五分"}, {"3.0", "三"},
      {"0.5", "五角"},       {"0.05", "五分"}, {"0.999", "零"},     {"2.999", "二"},
      {"0.004", "零"},       {"12.34", "十二三角四分"}, {"0.125", "一角三分"},
  });
}

TEST(NumberWords, LargeNumbersAndOtherDigitsStay) {
  // Sixteen digits are still read, as the test of the units shows, but longer numbers are not.
  EXPECT_FALSE(number_match_words("10000000000000000"));
  EXPECT_FALSE(number_match_words("12345678901234567"));
  EXPECT_FALSE(number_match_words("\u0661\u0662"));  // Arabic-Indic digits: \d, but not ASCII
  EXPECT_TRUE(number_match_words("999999999999999"));
}

}  // namespace
}  // namespace scrivly::murmelo
