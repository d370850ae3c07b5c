/*
 * Formats the missing final as a plain message and as a quoted debug variant.
 */
#include "murmelo/error/pinyin_error.h"

#include "platform/base/debug_text.h"

namespace scrivly::murmelo {

std::string PinyinError::display() const { return "Final not found: " + final_; }

std::string PinyinError::debug() const { return debug_variant("FinalNotFound", debug_quote(final_)); }

}  // namespace scrivly::murmelo
