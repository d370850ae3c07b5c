#pragma once
// The text encodings a local novel file can have, with their names and the labels that name them
// (those of the Encoding Standard for these four encodings).

#include <optional>
#include <string_view>


namespace scrivly {

enum class TextEncoding { Utf8, Gbk, Utf16Le, Utf16Be };

// "UTF-8", "GBK", "UTF-16LE", "UTF-16BE".
std::string_view encoding_name(TextEncoding encoding);

// The encoding a label names ("utf8", " GBK ", "unicode", ...): ASCII letter case and surrounding
// ASCII white space do not count. nullopt for any other label.
std::optional<TextEncoding> encoding_for_label(std::string_view label);


}  // namespace scrivly
