#pragma once
// Pinyin with tone marks ("lǜ", "ma") to the form with the tone digit at the end ("lü4", "ma").

#include <string>
#include <string_view>

namespace scrivly::tools {

std::string tone_number_form(std::string_view marked);

}  // namespace scrivly::tools
