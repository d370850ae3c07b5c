#pragma once
// The text encodings a local novel file can be decoded from, and the Encoding Standard's labels.

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivly::text {

enum class Encoding : std::uint8_t { Utf8, Gbk, Utf16Le, Utf16Be };

// "UTF-8", "GBK", "UTF-16LE", "UTF-16BE".
std::string_view encoding_name(Encoding encoding);

// The Encoding Standard's name of the encoding a label names ("utf8" and " Unicode-1-1-UTF-8 "
// give "UTF-8", "latin1" gives "windows-1252"): ASCII case and surrounding ASCII white space do
// not count. nullopt for a label that names no encoding.
std::optional<std::string_view> standard_encoding_for_label(std::string_view label);

// The decodable encoding a label names; nullopt when it names none or another encoding.
std::optional<Encoding> encoding_for_label(std::string_view label);

}  // namespace scrivly::text
