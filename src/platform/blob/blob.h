#pragma once
// Data compiled into the program as zstd frames, decompressed when first needed.

#include <string>
#include <string_view>

namespace scrivly::blob {

// The content of one zstd frame; empty when `frame` is not a whole frame with its size.
std::string decompress(std::string_view frame);

}  // namespace scrivly::blob
