#pragma once
// The encoding of a local novel file as its cache stores it: the name, read back from any label
// of the Encoding Standard that names one of the four decodable encodings.

#include "platform/json/json.h"
#include "platform/text/encoding.h"

namespace scrivly {

using TextEncoding = text::Encoding;
using text::encoding_for_label;
using text::encoding_name;

// JSON: the name; read from any label, other labels failing with "invalid encoding label: <label>".
json::Result<TextEncoding> read_text_encoding_json(json::Reader& in);
json::Status write_text_encoding_json(json::Writer& out, const TextEncoding& encoding);

}  // namespace scrivly

namespace scrivly::text {

// Found by argument-dependent lookup, so it stands in the encoding's own namespace.
constexpr auto json_description(json::Type<Encoding>) {
  return json::custom<Encoding>(&read_text_encoding_json, &write_text_encoding_json);
}

}  // namespace scrivly::text
