#include "ruvesta/analyzer/json/json_value_to_string.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace scrivly::ruvesta {

std::string shortest_float_text(double value) {
  char buf[64];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e16 || (magnitude != 0 && magnitude < 1e-5)) {
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = text.find('e');
    std::string out(text.substr(0, e));
    std::string_view exponent = text.substr(e + 1);
    out += 'e';
    if (exponent.front() == '-') out += '-';
    if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    out += exponent;
    return out;
  }
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
  std::string out(buf, end);
  if (out.find('.') == std::string::npos) out += ".0";
  return out;
}

EngineResult<std::string> json_value_to_string(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::boolean:
      return std::string(value.get<bool>() ? "true" : "false");
    case nlohmann::json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return shortest_float_text(value.get<double>());
    default:
      return err(BookSourceError::other("Invalid value type"));
  }
}

}  // namespace scrivly::ruvesta
