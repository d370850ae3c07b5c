#pragma once
// The style tables of the voices. Row r of a pack is the style for a model input of r + 1
// tokens; only a row's first vector is used, and a row with no vectors stands for 256 zeros.

#include <string>
#include <unordered_map>
#include <vector>

namespace scrivly::murmelo {

using StyleVector = std::vector<float>;
using StyleRow = std::vector<StyleVector>;
using VoicePack = std::vector<StyleRow>;

// Voice id (UTF-8) to its pack; filled once from the voices file, never changed afterwards.
using VoiceTable = std::unordered_map<std::string, VoicePack>;

// The length of a style vector the model takes; a row without vectors gives this many zeros.
inline constexpr std::size_t kStyleLength = 256;

}  // namespace scrivly::murmelo
