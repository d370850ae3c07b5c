#pragma once
// Readable names of component types for error messages ("scrivly::Home"), taken from the
// compiler's function signature at compile time (GCC and Clang both spell the template
// argument as "Name = value").

#include <string_view>

namespace scrivly::ui::detail {

// The text after "<key> = " up to the next ';' or ']' of a pretty function signature.
constexpr std::string_view template_argument_text(std::string_view signature, std::string_view key) {
  const std::size_t at = signature.find(key);
  if (at == std::string_view::npos) return "component";
  std::string_view rest = signature.substr(at + key.size());
  rest = rest.substr(0, rest.find_first_of(";]"));
  if (!rest.empty() && rest.front() == '&') rest.remove_prefix(1);
  return rest;
}

template <auto Fn>
constexpr std::string_view function_name() {
  return template_argument_text(__PRETTY_FUNCTION__, "Fn = ");
}

template <class T>
constexpr std::string_view type_name() {
  return template_argument_text(__PRETTY_FUNCTION__, "T = ");
}

}  // namespace scrivly::ui::detail
