#pragma once
// The text front end: one piece of text (Chinese with numbers and English words in it) to the
// phoneme text of the chosen model generation. Numbers become Chinese number words; runs of
// Han characters, of Chinese punctuation and of Latin-1 text are converted each by its rule;
// anything else is dropped.

#include <string>
#include <string_view>

#include "murmelo/error/g2p_error.h"
#include "platform/base/result.h"

namespace scrivly::murmelo {

// `is_v11`: the second model generation (zhuyin), else the first (IPA with tone arrows).
// English words go through the English engine, which is used by one call at a time.
Result<std::string, G2PError> g2p(std::string_view text, bool is_v11);

}  // namespace scrivly::murmelo
