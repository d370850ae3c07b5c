/*
 * Reads an encoding from a JSON string through the label lookup and writes it back as its name.
 */
#include "cache/text_encoding.h"

#include <optional>
#include <string>

#include "cache/text_encoding_json.h"

namespace scrivly {

json::Result<TextEncoding> read_text_encoding_json(json::Reader& in) {
  SCRIVLY_TRY_ASSIGN(std::string label, in.read_string("a string"));
  std::optional<TextEncoding> encoding = encoding_for_label(label);
  if (!encoding) return err(in.at_value(json::Error("invalid encoding label: " + label)));
  return *encoding;
}

json::Status write_text_encoding_json(json::Writer& out, const TextEncoding& encoding) {
  // A value read from another label is written back under its name.
  out.string(encoding_name(encoding));
  return Unit{};
}

}  // namespace scrivly
