#include "murmelo/g2p/mandarin.h"

#include <algorithm>

#include "murmelo/g2p/merge_words.h"
#include "murmelo/g2p/readings.h"
#include "murmelo/g2p/tone_sandhi.h"
#include "murmelo/g2p/word_marks.h"
#include "murmelo/g2p/zhuyin.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

// One word on its way to the output.
struct ZhToken {
  std::string tag;
  std::string phonemes;    // empty: the word has none
  std::string whitespace;  // written after the phonemes
};

constexpr std::string_view kNoSymbol = "❓";

// The dictionary's tag, else "x" (no ASCII letter or digit), "m" (digits only) or "eng".
std::string tag_of(const segmenter::Segmenter& seg, std::string_view word) {
  if (const auto entry = seg.lookup(word)) return std::string(entry->tag);
  std::size_t alnum = 0;
  std::size_t digits = 0;
  for (char c : word) {
    if (c >= '0' && c <= '9') ++digits;
    if (segmenter::is_ascii_alnum(static_cast<unsigned char>(c))) ++alnum;
  }
  if (alnum == 0) return "x";
  return alnum == digits ? "m" : "eng";
}

template <class Pred>
bool all_characters(std::string_view word, Pred pred) {
  for (std::size_t pos = 0; pos < word.size();) {
    std::size_t length = 0;
    if (!pred(segmenter::decode_at(word, pos, length))) return false;
    pos += length;
  }
  return true;
}

std::string adjusted_tag(std::string_view word, std::string tag) {
  if (tag == "x" && !word.empty() && all_characters(word, [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }))
    return "X";
  if (tag != "x" && zh_punctuation_contains(word)) return "x";
  return tag;
}

void add_word(std::vector<ZhToken>& tokens, const TaggedWord& tagged) {
  const std::string& word = tagged.word;
  std::string tag = adjusted_tag(word, tagged.tag);
  if (tag == "x" || tag == "eng") {
    if (all_characters(word, segmenter::is_white_space)) {
      if (!tokens.empty()) tokens.back().whitespace += word;
      return;
    }
    const bool punctuation = tag == "x" && zh_punctuation_contains(word);
    tokens.push_back({std::move(tag), punctuation ? word : std::string{}, {}});
    return;
  }
  if (!tokens.empty() && tokens.back().tag != "x" && tokens.back().tag != "eng" && tokens.back().whitespace.empty())
    tokens.back().whitespace = "/";
  std::vector<std::string> readings = word_readings(word);
  for (std::string& reading : readings) mark_apical(reading);
  apply_tone_sandhi(word, tag, readings);
  apply_erhua(word, tag, readings);
  std::string phonemes = readings.empty() ? std::string(kNoSymbol) : word_zhuyin(readings);
  tokens.push_back({std::move(tag), std::move(phonemes), {}});
}

}  // namespace

std::string g2p_zhuyin(std::string_view text) {
  const segmenter::Segmenter& seg = phrase_segmenter();
  std::vector<TaggedWord> words;
  for (std::string_view word : seg.cut(text, true)) words.push_back({std::string(word), tag_of(seg, word)});
  merge_words(words);
  std::vector<ZhToken> tokens;
  tokens.reserve(words.size());
  for (const TaggedWord& word : words) add_word(tokens, word);
  std::string out;
  for (const ZhToken& token : tokens) {
    out += token.phonemes.empty() ? kNoSymbol : std::string_view(token.phonemes);
    out += token.whitespace;
  }
  return out;
}

}  // namespace scrivly::murmelo
