#pragma once
// The segmenter over the built-in dictionaries and model.

#include <cstdint>

#include "platform/segmenter/segmenter.h"

namespace scrivly::segmenter {

// The built-in dictionaries: the default one, and the same extended at build time by the words
// that tools/g2p_data adds (the phrase list's phrases, each with its suggested frequency).
enum class BuiltInWords : std::uint8_t { Default = 0, Extended = 1 };

// A segmenter reading the built-in tables in place: making one parses and builds nothing.
Segmenter default_segmenter(BuiltInWords words = BuiltInWords::Default);

}  // namespace scrivly::segmenter
