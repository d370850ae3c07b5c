#pragma once
// Numbers read as Chinese number words: one unit per decimal place (十 百 千 萬 億 兆 京 垓 秭 穰
// 溝 澗 正 載 極), tenths with 角 and hundredths with 分.

#include <optional>
#include <string>
#include <string_view>

namespace scrivly::murmelo {

// Values from 1e16 on are not read (they stay as digits).
inline constexpr double kLargestReadNumber = 1e16;

// The words of a value from 0 up to (not including) 1e16: 123456 一億二萬三千四百五十六,
// 3.14 三一角四分, 0.5 五角, 0.999 零.
std::string number_words(double value);

// The replacement for one match of "\d+(\.\d+)?": its words, or nullopt when it stays as it is
// (digits outside ASCII, or a value of 1e16 or more).
std::optional<std::string> number_match_words(std::string_view digits);

}  // namespace scrivly::murmelo
