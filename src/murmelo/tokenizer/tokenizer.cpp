#include "murmelo/tokenizer/tokenizer.h"

namespace scrivly::murmelo {

std::vector<std::int64_t> tokenize(std::string_view, bool) { return {0, 0}; }

}  // namespace scrivly::murmelo
