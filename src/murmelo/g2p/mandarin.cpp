#include "murmelo/g2p/mandarin.h"

namespace scrivly::murmelo {

std::string g2p_zhuyin(std::string_view) { return {}; }

}  // namespace scrivly::murmelo
