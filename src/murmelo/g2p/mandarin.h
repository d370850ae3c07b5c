#pragma once
// The Mandarin front end: one run of Chinese characters to the second model generation's
// phoneme text (zhuyin symbols, tone digits, "R" for erhua, "/" between words, "❓" for what has
// no symbol). Never fails; safe to call from any thread. The shared tables are built on the
// first call.

#include <string>
#include <string_view>
#include <vector>

#include "murmelo/g2p/merge_words.h"
#include "murmelo/g2p/word_chars.h"
#include "platform/segmenter/segmenter.h"

namespace scrivly::murmelo {

// The working room of g2p_zhuyin, which a caller converting text after text keeps so that only
// the results are allocated. Used by one call at a time.
class ZhuyinScratch {
 private:
  friend std::string g2p_zhuyin(std::string_view text, ZhuyinScratch& scratch);
  std::vector<segmenter::SlottedWord> cut_;
  std::vector<TaggedWord> words_;
  std::vector<ThirdTones> tones_;
  std::vector<std::string> readings_;
  WordChars chars_;
};

std::string g2p_zhuyin(std::string_view text, ZhuyinScratch& scratch);
std::string g2p_zhuyin(std::string_view text);

}  // namespace scrivly::murmelo
