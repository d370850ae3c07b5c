#include "platform/json/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace scrivly::json {

namespace {

// Where plain decimal notation gives way to an exponent, by the number's precision.
struct Layout {
  int max_integer_digits;  // plain while the decimal exponent of the first digit is below this
  int max_leading_zeros;   // plain 0.000ddd while fewer zeros than this follow the point
};

// Lays out the shortest round-trip digits of `value` (from std::to_chars in scientific form).
template <class F>
std::string format_shortest(F value, Layout layout) {
  if (!std::isfinite(value)) return "null";
  std::string out;
  if (std::signbit(value)) out.push_back('-');
  if (value == 0) {
    out += "0.0";
    return out;
  }
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_at)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());  // of the first digit
  int length = static_cast<int>(digits.size());
  int point = exponent + 1;  // digits before the decimal point

  if (length <= point && point <= layout.max_integer_digits) {
    out += digits;
    out.append(static_cast<std::size_t>(point - length), '0');
    out += ".0";
  } else if (0 < point && point <= layout.max_integer_digits) {
    out += digits.substr(0, static_cast<std::size_t>(point));
    out.push_back('.');
    out += digits.substr(static_cast<std::size_t>(point));
  } else if (-layout.max_leading_zeros < point && point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out += std::to_string(exponent);
  }
  return out;
}

}  // namespace

std::string format_f64(double value) { return format_shortest(value, Layout{16, 5}); }
std::string format_f32(float value) { return format_shortest(value, Layout{13, 6}); }

}  // namespace scrivly::json
