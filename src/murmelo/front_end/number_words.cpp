/*
 * Reads a matched number as Chinese words by splitting it into an integer part and rounded
 * hundredths. The match is parsed and checked against the upper limit first, because the integer
 * reader has just sixteen place units.
 */
#include "murmelo/front_end/number_words.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/base/parse_double.h"

namespace scrivly::murmelo {

namespace {

constexpr std::array<std::string_view, 10> kNumerals = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// The unit of each decimal place, from the units place (none) up to 10^15.
constexpr std::array<std::string_view, 16> kPlaceUnits = {
    "", "十", "百", "千", "萬", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極",
};

// Digits are stored from the units place up and read back from the top. A run of zeros becomes one
// 零, written only when a nonzero digit follows: 1005 gives 一千零五, while 100 gives 一百. Zero appends
// nothing.
void append_integer(std::string& out, std::uint64_t value) {
  std::array<int, 16> digits{};
  int places = 0;
  for (std::uint64_t rest = value; rest > 0 && places < 16; rest /= 10) digits[places++] = static_cast<int>(rest % 10);
  bool zero_pending = false;
  for (int place = places - 1; place >= 0; --place) {
    const int digit = digits[place];
    if (digit == 0) {
      zero_pending = true;
      continue;
    }
    if (zero_pending) out += kNumerals[0];
    zero_pending = false;
    // 10 to 19 read 十, 十五: no 一 before 十.
    const bool bare_ten = place == 1 && digit == 1 && places == 2;
    if (!bare_ten) out += kNumerals[digit];
    out += kPlaceUnits[place];
  }
}

}  // namespace

std::string number_words(double value) {
  // Rounding absorbs binary error: 0.29 * 100 comes out just under 29, and truncation would lose a
  // hundredth. The value must not be negative, since it is cast to unsigned.
  const double whole = std::floor(value);
  const auto integer = static_cast<std::uint64_t>(whole);
  // Hundredths, half away from zero, modulo 100: 2.999 keeps only its integer part.
  const auto hundredths = static_cast<int>(static_cast<std::int64_t>(std::round((value - whole) * 100)) % 100);
  std::string out;
  append_integer(out, integer);
  if (hundredths / 10 != 0) out += std::string(kNumerals[hundredths / 10]) + "角";
  if (hundredths % 10 != 0) out += std::string(kNumerals[hundredths % 10]) + "分";
  // Reached with nothing written when the integer part and the hundredths are both zero.
  if (out.empty()) out = kNumerals[0];
  return out;
}

std::optional<std::string> number_match_words(std::string_view digits) {
  const std::optional<double> value = parse_double(digits);
  // The negated comparison also turns away NaN, which a plain >= test would let through.
  if (!value || !(*value < kLargestReadNumber)) return std::nullopt;
  return number_words(*value);
}

}  // namespace scrivly::murmelo
