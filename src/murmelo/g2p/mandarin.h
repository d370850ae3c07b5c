#pragma once
// The Mandarin front end: one run of Chinese characters to the second model generation's
// phoneme text (zhuyin symbols, tone digits, "R" for erhua, "/" between words, "❓" for what has
// no symbol). Never fails; safe to call from any thread. The shared tables are built on the
// first call.

#include <string>
#include <string_view>

namespace scrivly::murmelo {

std::string g2p_zhuyin(std::string_view text);

}  // namespace scrivly::murmelo
