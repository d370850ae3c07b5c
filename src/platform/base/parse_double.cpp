#include "platform/base/parse_double.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace scrivly {

namespace detail {

namespace {

// What from_chars takes: an optional minus, then digits and a point, or inf/nan.
bool starts_like_from_chars_number(std::string_view text) {
  if (text.empty()) return false;
  const std::size_t first = text.front() == '-' ? 1 : 0;
  if (first == text.size()) return false;
  const char c = text[first];
  if (c == '+' || c == ' ' || (c >= '\t' && c <= '\r')) return false;
  // "0x1p3" is hexadecimal to strtod and the number 0 followed by text to from_chars.
  const bool hex = text.size() > first + 1 && c == '0' && (text[first + 1] == 'x' || text[first + 1] == 'X');
  return !hex;
}

locale_t c_locale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::optional<double> parse_double_with_strtod(std::string_view text) {
  if (!starts_like_from_chars_number(text) || c_locale() == static_cast<locale_t>(nullptr)) return std::nullopt;
  const std::string terminated(text);
  const locale_t previous = ::uselocale(c_locale());
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  const int error = errno;
  ::uselocale(previous);
  if (end != terminated.c_str() + terminated.size()) return std::nullopt;
  // strtod also reports a subnormal result as ERANGE; only overflow and underflow to zero count.
  if (error == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace detail

std::optional<double> parse_double(std::string_view text) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
#else
  return detail::parse_double_with_strtod(text);
#endif
}

}  // namespace scrivly
