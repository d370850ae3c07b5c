#pragma once
// Chinese punctuation as the model reads it.

#include <string>
#include <string_view>

namespace scrivly::murmelo {

// ！（），：；？、。 become ! ( ) , : ; ? , . and « 《 » 》 become “ ”; every other character is kept.
std::string normalize_punctuation(std::string_view text);

}  // namespace scrivly::murmelo
