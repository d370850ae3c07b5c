/*
 * Keeps phrase readings as views into one text and feeds the phrases to a segmenter.
 * PhraseTable::parse fills two maps, split by phrase length, and one order list, which add_phrases
 * walks while it works out a frequency for each phrase. The frequencies can be written as bytes
 * and read back, so that add_phrases_with repeats the additions without computing them.
 */
#include "murmelo/phrases/phrase_table.h"

#include "platform/segmenter/han.h"

namespace scrivly::murmelo {

PhraseTable PhraseTable::parse(std::string_view text) {
  PhraseTable table;
  table.map_ = segmenter::FlatStringMap<std::string_view>(text.size() / 20);
  table.order_.reserve(text.size() / 20);
  while (!text.empty()) {
    std::string_view line = segmenter::next_line(text);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = segmenter::trim_white_space(line);
    // The first space ends the phrase: "朝阳 chao2 yang2" gives the phrase 朝阳 and the value "chao2
    // yang2".
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;
    const std::string_view phrase = line.substr(0, space);
    bool inserted = false;
    std::string_view* value = table.map_for(phrase).find_or_insert(phrase, std::string_view{}, inserted);
    *value = line.substr(space + 1);
    if (inserted) table.order_.push_back(phrase);
  }
  return table;
}

bool PhraseTable::is_single_character(std::string_view phrase) {
  if (phrase.empty()) return false;
  std::size_t length = 0;
  segmenter::decode_at(phrase, 0, length);
  return length == phrase.size();
}

std::optional<std::string_view> PhraseTable::syllables(std::string_view phrase) const {
  const std::string_view* value = map_for(phrase).find(phrase);
  if (value == nullptr) return std::nullopt;
  return *value;
}

namespace {

void add_phrase(segmenter::Segmenter& seg, std::string_view phrase, std::int64_t freq) {
  // The lookup has to run before the word is added, as it tells a word already held from a new
  // one.
  seg.add_word(phrase, freq, seg.lookup(phrase) ? std::string_view{} : std::string_view{"x"});
}

}  // namespace

std::vector<std::uint32_t> add_phrases(segmenter::Segmenter& seg, const PhraseTable& table) {
  std::vector<std::uint32_t> freqs;
  freqs.reserve(table.phrases().size());
  for (std::string_view phrase : table.phrases()) {
    // Earlier additions can change a suggestion, so this cannot be split into two loops. An empty
    // phrase is not added but still takes a 0, which keeps `freqs` aligned with phrases().
    const std::int64_t freq = phrase.empty() ? 0 : seg.suggest_freq(phrase);
    if (!phrase.empty()) add_phrase(seg, phrase, freq);
    freqs.push_back(static_cast<std::uint32_t>(freq));
  }
  return freqs;
}

bool add_phrases_with(segmenter::Segmenter& seg, const PhraseTable& table, std::span<const std::uint32_t> freqs) {
  // Checked before the first addition, so a mismatch leaves the segmenter untouched.
  if (freqs.size() != table.phrases().size()) return false;
  for (std::size_t i = 0; i < freqs.size(); ++i)
    if (!table.phrases()[i].empty()) add_phrase(seg, table.phrases()[i], freqs[i]);
  return true;
}

std::vector<std::uint32_t> read_frequencies(std::string_view bytes) {
  std::vector<std::uint32_t> freqs(bytes.size() / 4);
  for (std::size_t i = 0; i < freqs.size(); ++i) {
    std::uint32_t v = 0;
    // The highest byte goes in first: 2C 01 00 00 gives 0, 0, 1, then 256 + 44 = 300.
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[i * 4 + b]);
    freqs[i] = v;
  }
  return freqs;
}

std::string write_frequencies(std::span<const std::uint32_t> freqs) {
  std::string out;
  out.reserve(freqs.size() * 4);
  for (std::uint32_t v : freqs)
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
  return out;
}

}  // namespace scrivly::murmelo
