// JSON text reader: what it accepts, the writer writes (pretty and compact) and the reader reads
// back equal. Nesting past the reader's limit must fail as an error, never by the stack. A
// document read from the same text accepts and refuses alike, with the same error or value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "platform/json/json.h"

using namespace scrivly;

namespace {

// The deepest nesting of arrays and objects in a valid JSON text.
int nesting_depth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const auto value = json::parse_value(text);
  const auto document = json::Document::parse(text);
  fuzz::check(document.ok() == value.ok(), "a document accepts what the reader accepts");
  if (!value.ok()) {
    fuzz::check(document.error() == value.error(), "a document fails with the reader's error");
    return 0;
  }
  fuzz::check(document->to_value(document->root()) == *value, "a document reads as the parsed value");
  fuzz::check(nesting_depth(text) <= json::kMaxDepth, "nesting past the limit is refused");
  for (const json::Layout layout : {json::Layout::Pretty, json::Layout::Compact}) {
    const auto text = json::to_text(*value, layout);
    fuzz::check(text.ok(), "an accepted value is written");
    const auto again = json::parse_value(*text);
    fuzz::check(again.ok(), "the written text is accepted");
    fuzz::check(*again == *value, "the written text reads back equal");
  }
  return 0;
}
