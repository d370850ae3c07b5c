#include "platform/zh_numeral/zh_numeral.h"

namespace scrivly::zh_numeral {

std::optional<std::int32_t> parse_chinese_integer(std::string_view) { return std::nullopt; }

}  // namespace scrivly::zh_numeral
