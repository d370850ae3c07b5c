#pragma once
// Reading Chinese numerals (一百零五, 两千, 负三十, 壹萬) as a signed 32-bit integer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivly::zh_numeral {

// The value of `text` when the whole of it is one Chinese numeral that fits in 32 bits.
std::optional<std::int32_t> parse_chinese_integer(std::string_view text);

}  // namespace scrivly::zh_numeral
