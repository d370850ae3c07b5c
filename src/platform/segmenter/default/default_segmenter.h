#pragma once
// The segmenter over the built-in default dictionary and model.

#include "platform/segmenter/segmenter.h"

namespace scrivly::segmenter {

// A new segmenter (each call decompresses and parses the built-in data again).
Segmenter default_segmenter();

}  // namespace scrivly::segmenter
