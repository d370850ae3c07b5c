#pragma once
// The JSON form of TextEncoding.

#include "cache/text_encoding.h"
#include "platform/json/json.h"

namespace scrivly {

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
