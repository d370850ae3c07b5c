#pragma once
// The text encodings a local novel file can have, with their names and the labels that name them
// (those of the Encoding Standard for these four encodings).

#include <optional>
#include <string_view>

#include "platform/json/json.h"

namespace scrivly {

enum class TextEncoding { Utf8, Gbk, Utf16Le, Utf16Be };

// "UTF-8", "GBK", "UTF-16LE", "UTF-16BE".
std::string_view encoding_name(TextEncoding encoding);

// The encoding a label names ("utf8", " GBK ", "unicode", ...): ASCII letter case and surrounding
// ASCII white space do not count. nullopt for any other label.
std::optional<TextEncoding> encoding_for_label(std::string_view label);

// JSON: the name; read from any label, other labels failing with "invalid encoding label: <label>".
json::Result<TextEncoding> read_text_encoding_json(json::Reader& in);
json::Status write_text_encoding_json(json::Writer& out, const TextEncoding& encoding);
constexpr auto json_description(json::Type<TextEncoding>) {
  return json::custom<TextEncoding>(&read_text_encoding_json, &write_text_encoding_json);
}

}  // namespace scrivly
