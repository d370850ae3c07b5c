#pragma once
// Phoneme text to the model's token ids: one id per character found in the chosen generation's
// vocabulary (others are dropped), between two boundary ids 0.

#include <cstdint>
#include <string_view>
#include <vector>

namespace scrivly::murmelo {

// `is_v11` chooses the second generation's vocabulary, else the first's.
std::vector<std::int64_t> tokenize(std::string_view phonemes, bool is_v11);

}  // namespace scrivly::murmelo
