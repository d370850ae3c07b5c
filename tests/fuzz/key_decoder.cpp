// Terminal key decoder: a byte stream split into reads at any points decodes to the same events
// as the whole stream read at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_check.h"
#include "platform/term/key_decoder.h"

using namespace scrivly;

namespace {

// Every cut position is checked alone up to this many; longer inputs take evenly spaced cuts.
constexpr std::size_t kMaxSingleCuts = 128;

void drain(term::KeyDecoder& decoder, std::vector<term::Event>& out) {
  while (auto event = decoder.next()) out.push_back(std::move(*event));
}

// The events of `bytes` fed in reads that end at each of `cuts` (ascending), then flushed.
std::vector<term::Event> decode_in_reads(std::string_view bytes, const std::vector<std::size_t>& cuts) {
  term::KeyDecoder decoder;
  std::vector<term::Event> events;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    decoder.feed(bytes.substr(from, cut - from));
    drain(decoder, events);
    from = cut;
  }
  decoder.feed(bytes.substr(from));
  drain(decoder, events);
  decoder.flush();
  drain(decoder, events);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::as_text(data, size);
  const std::vector<term::Event> whole = term::decode_keys(bytes);

  std::vector<std::size_t> every_byte;
  for (std::size_t i = 1; i < size; ++i) every_byte.push_back(i);
  fuzz::check(decode_in_reads(bytes, every_byte) == whole, "one read per byte decodes as the whole");

  const std::size_t step = std::max<std::size_t>(1, size / kMaxSingleCuts);
  for (std::size_t cut = 1; cut < size; cut += step) {
    fuzz::check(decode_in_reads(bytes, {cut}) == whole, "two reads decode as the whole");
  }
  return 0;
}
