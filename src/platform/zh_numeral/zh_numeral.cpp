/*
 * Reads a numeral from left to right in one pass, building a section below 10^4 out of digits and
 * the units ten, hundred and thousand. 万 and 亿 close the section, scale it and start a new one; a
 * digit left without a unit counts as ones. Text that breaks the order of units, or holds a
 * character outside the numeral set, gives nullopt rather than a partial value.
 */
#include "platform/zh_numeral/zh_numeral.h"

#include <limits>

#include "platform/segmenter/han.h"

namespace scrivly::zh_numeral {
namespace {

// -1 marks no digit because 0 is a digit itself; small_unit can use 0, as no unit has that value.
int digit_value(char32_t c) {
  switch (c) {
    case U'零': case U'〇': return 0;
    case U'一': case U'壹': return 1;
    case U'二': case U'贰': case U'貳': case U'两': case U'兩': return 2;
    case U'三': case U'叁': case U'參': return 3;
    case U'四': case U'肆': return 4;
    case U'五': case U'伍': return 5;
    case U'六': case U'陆': case U'陸': return 6;
    case U'七': case U'柒': return 7;
    case U'八': case U'捌': return 8;
    case U'九': case U'玖': return 9;
    default: return -1;
  }
}

int small_unit(char32_t c) {
  switch (c) {
    case U'十': case U'拾': return 10;
    case U'百': case U'佰': return 100;
    case U'千': case U'仟': return 1000;
    default: return 0;
  }
}

}  // namespace

std::optional<std::int32_t> parse_chinese_integer(std::string_view text) {
  constexpr std::int64_t kLimit = 1000;  // more than 10^11 cannot fit anyway
  bool negative = false;
  std::int64_t yi_part = 0;       // everything before 亿, times 10^8
  std::int64_t wan_part = 0;      // the part before 万 since the last 亿, times 10^4
  std::int64_t section = 0;       // below 10^4
  int pending = -1;               // a digit not yet given a unit
  int last_unit = 10000;          // units inside a section fall from left to right
  bool wan_seen = false;
  bool yi_seen = false;
  bool any = false;
  bool zero_before = false;
  std::size_t pos = 0;
  if (!text.empty()) {
    std::size_t length = 0;
    const char32_t c = segmenter::decode_at(text, 0, length);
    if (c == U'负' || c == U'負') {
      negative = true;
      pos = length;
    }
  }
  while (pos < text.size()) {
    std::size_t length = 0;
    const char32_t c = segmenter::decode_at(text, pos, length);
    pos += length;
    any = true;
    if (const int d = digit_value(c); d >= 0) {
      if (d == 0) {
        // A digit from 1 to 9 needs a unit before another digit may follow, so 五零 fails here and
        // 五六 below, while 零五 passes.
        if (pending > 0) return std::nullopt;
        zero_before = true;
        if (pending < 0) pending = 0;
        continue;
      }
      if (pending > 0) return std::nullopt;
      pending = d;
      continue;
    }
    if (const int unit = small_unit(c)) {
      if (unit >= last_unit) return std::nullopt;
      int factor = pending;
      // 十五 gives 15 and 一百零十 gives 110, but 一百十 and a bare 百 give nothing.
      if (factor <= 0) {
        // 十 alone at the start of a section means ten.
        if (unit != 10 || (factor == 0 && !zero_before) || (section != 0 && !zero_before)) return std::nullopt;
        factor = 1;
      }
      section += static_cast<std::int64_t>(factor) * unit;
      last_unit = unit;
      pending = -1;
      zero_before = false;
      continue;
    }
    if (c == U'万' || c == U'萬') {
      if (wan_seen) return std::nullopt;
      const std::int64_t value = section + (pending > 0 ? pending : 0);
      if (value == 0) return std::nullopt;
      wan_part = value * 10000;
    } else if (c == U'亿' || c == U'億') {
      if (yi_seen) return std::nullopt;
      const std::int64_t value = wan_part + section + (pending > 0 ? pending : 0);
      // A 万 before 亿 puts at least 10000 into value and so passes kLimit: 一万亿 is refused. With
      // value at most 1000 the product stays within 10^11, far inside 64 bits.
      if (value == 0 || value > kLimit) return std::nullopt;
      yi_part = value * 100000000;
      wan_part = 0;
      yi_seen = true;
      wan_seen = false;
    } else {
      return std::nullopt;
    }
    if (c == U'万' || c == U'萬') wan_seen = true;
    section = 0;
    pending = -1;
    last_unit = 10000;
    zero_before = false;
  }
  // Empty text and a lone 负 end here; 零 sets any and returns 0.
  if (!any) return std::nullopt;
  std::int64_t value = yi_part + wan_part + section + (pending > 0 ? pending : 0);
  // The sign goes on before the range check, since 2147483648 fits only as a negative number.
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace scrivly::zh_numeral
