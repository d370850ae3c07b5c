#include "murmelo/g2p/mandarin.h"

#include <algorithm>

#include "murmelo/g2p/merge_words.h"
#include "murmelo/g2p/readings.h"
#include "murmelo/g2p/tone_sandhi.h"
#include "murmelo/g2p/word_marks.h"
#include "murmelo/g2p/zhuyin.h"
#include "platform/segmenter/default/embedded.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

// The output, written token by token: a token's phonemes ("❓" when it has none), then the
// text that later words add after it ("/" before the next word with readings, white space).
class TokenWriter {
 public:
  // Room for the output of `text_bytes` bytes of text: its symbols take about twice as many.
  explicit TokenWriter(std::size_t text_bytes) : out_(text_bytes * 5 / 2 + 16) {}
  void add(std::string_view tag, std::string_view phonemes) {
    out_.append(phonemes.empty() ? std::string_view("❓") : phonemes);
    last_plain_ = plain(tag);
    has_token_ = true;
    whitespace_empty_ = true;
  }
  void add_whitespace(std::string_view whitespace) {
    if (!has_token_ || whitespace.empty()) return;
    out_.append(whitespace);
    whitespace_empty_ = false;
  }
  // Before a word with readings.
  void separate() {
    if (has_token_ && last_plain_ && whitespace_empty_) add_whitespace("/");
  }
  // Adds a token whose phonemes `write` appends to the output.
  template <class Write>
  void add_written(std::string_view tag, Write write) {
    write(out_);
    last_plain_ = plain(tag);
    has_token_ = true;
    whitespace_empty_ = true;
  }
  std::string take() { return out_.take(); }

 private:
  static bool plain(std::string_view tag) { return tag != "x" && tag != "eng"; }

  SlackText out_;
  bool last_plain_ = false;  // the last token's tag is neither "x" nor "eng"
  bool has_token_ = false;
  bool whitespace_empty_ = true;
};


segmenter::WordTable built_in_table() { return segmenter::WordTable(segmenter::embedded_word_table()); }

// The dictionary's tag (`slot`: the word's in the built-in table), else "x" (no ASCII letter or digit), "m" (digits only) or "eng".
std::string_view tag_of(const segmenter::Segmenter& seg, std::string_view word, std::uint32_t slot) {
  if (const auto entry = seg.dictionary().lookup_found(word, built_in_table(), slot)) return entry->tag;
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

std::string_view adjusted_tag(std::string_view word, std::string_view tag) {
  if (tag == "x" && !word.empty() && all_characters(word, [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }))
    return "X";
  if (tag != "x" && zh_punctuation_contains(word)) return "x";
  return tag;
}

void add_word(TokenWriter& tokens, const TaggedWord& tagged, std::vector<std::string>& readings, WordChars& chars) {
  const std::string_view word = tagged.word;
  const std::string_view tag = adjusted_tag(word, tagged.tag);
  if (tag == "x" || tag == "eng") {
    if (all_characters(word, segmenter::is_white_space)) {
      tokens.add_whitespace(word);
      return;
    }
    const bool punctuation = tag == "x" && zh_punctuation_contains(word);
    tokens.add(tag, punctuation ? word : std::string_view{});
    return;
  }
  tokens.separate();
  if (tagged.slot == kSlotUnknown)
    word_readings_into(word, readings);
  else
    word_readings_into(word, tagged.slot, readings);
  for (std::string& reading : readings) mark_apical(reading);
  chars.assign(word);
  apply_tone_sandhi(chars, tag, readings);
  apply_erhua(chars, tag, readings);
  tokens.add_written(tag, [&](SlackText& out) { append_word_zhuyin(out, readings); });
}

}  // namespace

std::string g2p_zhuyin(std::string_view text, ZhuyinScratch& scratch) {
  const segmenter::Segmenter& seg = phrase_segmenter();
  std::vector<TaggedWord>& words = scratch.words_;
  std::vector<segmenter::SlottedWord>& cut = scratch.cut_;
  seg.cut_with_slots(text, true, cut);
  words.clear();
  words.reserve(cut.size());
  for (const segmenter::SlottedWord& word : cut)
    words.push_back({word.word, tag_of(seg, word.word, word.slot), word.slot});
  scratch.tones_.reserve(words.size());
  merge_words(words, scratch.tones_);
  // Room for the longest word's characters and readings before the first word.
  std::size_t longest = 0;
  for (const TaggedWord& word : words) longest = std::max(longest, word.word.size());
  scratch.chars_.reserve(longest);
  scratch.readings_.reserve(longest);
  TokenWriter tokens(text.size());
  for (const TaggedWord& word : words) add_word(tokens, word, scratch.readings_, scratch.chars_);
  return tokens.take();
}

std::string g2p_zhuyin(std::string_view text) {
  ZhuyinScratch scratch;
  return g2p_zhuyin(text, scratch);
}

}  // namespace scrivly::murmelo
