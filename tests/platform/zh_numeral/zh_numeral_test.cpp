/*
 * Parses Chinese numerals into 32-bit integers and checks which texts are refused. Units multiply
 * the digits before them, so 三万五千 is 3 * 10000 + 5 * 1000.
 */
#include "platform/zh_numeral/zh_numeral.h"

#include <gtest/gtest.h>

namespace scrivly::zh_numeral {
namespace {

TEST(ChineseNumeral, Values) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // A leading 十 counts as ten without a digit. The last value is the largest that fits.
  const Case cases[] = {
      {"零", 0},           {"一", 1},          {"十", 10},           {"十二", 12},
      {"二十三", 23},      {"一百零五", 105},  {"两千", 2000},       {"三万五千", 35000},
      {"一千零一十", 1010}, {"十万", 100000},   {"一亿二千万", 120000000}, {"负三十", -30},
      {"壹萬貳仟", 12000},  {"二十一亿四千七百四十八万三千六百四十七", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_chinese_integer(c.text), c.value) << c.text;
}

TEST(ChineseNumeral, NotNumerals) {
  // The long numeral is one above the 32-bit limit and must be refused, not wrapped.
  const char* cases[] = {"", "负", "一个", "第一", "万", "二二", "百十", "3", "二十一亿四千七百四十八万三千六百四十八",
                         "一万二万"};
  for (const char* text : cases) EXPECT_FALSE(parse_chinese_integer(text).has_value()) << text;
}

}  // namespace
}  // namespace scrivly::zh_numeral
