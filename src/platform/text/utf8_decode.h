#pragma once
// UTF-8 decoding that never fails: each maximal invalid subsequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace scrivly::text {

// `bytes` as valid UTF-8; invalid sequences, surrogates and overlong forms replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it does not start with one.
std::size_t utf8_sequence_length(std::string_view bytes);

}  // namespace scrivly::text
