// JSON text reader: what it accepts, the writer writes (pretty and compact) and the reader reads
// back equal. Nesting past the reader's limit must fail as an error, never by the stack.

#include <cstddef>
#include <cstdint>

#include "fuzz/support/fuzz_check.h"
#include "platform/json/json.h"

using namespace scrivly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = json::parse_value(fuzz::as_text(data, size));
  if (!value.ok()) return 0;
  for (const json::Layout layout : {json::Layout::Pretty, json::Layout::Compact}) {
    const auto text = json::to_text(*value, layout);
    fuzz::check(text.ok(), "an accepted value is written");
    const auto again = json::parse_value(*text);
    fuzz::check(again.ok(), "the written text is accepted");
    fuzz::check(*again == *value, "the written text reads back equal");
  }
  return 0;
}
