#include "tools/g2p_data/word_table_builder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/text/utf8.h"

namespace scrivly::tools {
namespace {

using segmenter::kWordLayers;
using segmenter::Probe;
using segmenter::WordEntry;

struct KeyEntries {
  std::uint8_t layers = 0;
  std::array<std::uint32_t, kWordLayers> freqs{};
  std::array<std::string_view, kWordLayers> tags{};
};

// Keys per bucket on average, and slots per key: a little room makes the last buckets quick to place.
constexpr std::size_t kKeysPerBucket = 4;
constexpr std::size_t kSeeds = 1 << 16;

std::uint32_t slot_count_for(std::size_t keys) { return static_cast<std::uint32_t>(keys + keys / 20 + 1); }

// A seed for every bucket so that all keys land on distinct slots; empty when there is none.
std::vector<std::uint16_t> place_keys(const std::vector<std::uint64_t>& hashes, std::uint32_t bucket_count,
                                      std::uint32_t slot_count, std::vector<std::uint32_t>& slot_of_key) {
  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::uint32_t k = 0; k < hashes.size(); ++k) buckets[segmenter::bucket_of(hashes[k], bucket_count)].push_back(k);
  std::vector<std::uint32_t> order(bucket_count);
  for (std::uint32_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
  std::vector<bool> taken(slot_count);
  std::vector<std::uint16_t> seeds(bucket_count);
  slot_of_key.assign(hashes.size(), 0);
  std::vector<std::uint32_t> slots;
  for (std::uint32_t b : order) {
    const std::vector<std::uint32_t>& keys = buckets[b];
    if (keys.empty()) break;
    bool placed = false;
    for (std::size_t seed = 0; seed < kSeeds && !placed; ++seed) {
      slots.clear();
      for (std::uint32_t k : keys) {
        const std::uint32_t slot = segmenter::slot_of(hashes[k], static_cast<std::uint16_t>(seed), slot_count);
        if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) break;
        slots.push_back(slot);
      }
      if (slots.size() != keys.size()) continue;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        taken[slots[i]] = true;
        slot_of_key[keys[i]] = slots[i];
      }
      seeds[b] = static_cast<std::uint16_t>(seed);
      placed = true;
    }
    if (!placed) return {};
  }
  return seeds;
}

template <class T>
void append_bytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

segmenter::WordTableBytes BuiltWordTable::view(std::vector<std::string_view>& tag_views) const {
  tag_views.assign(tags.begin(), tags.end());
  segmenter::WordTableBytes bytes;
  bytes.records = records;
  bytes.seeds = seeds;
  bytes.keys = keys;
  bytes.singles = singles;
  bytes.tags = tag_views;
  bytes.salt = salt;
  bytes.totals = totals;
  bytes.word_counts = word_counts;
  return bytes;
}

std::optional<BuiltWordTable> build_word_table(const std::array<const segmenter::WordDictionary*, kWordLayers>& layers,
                                               std::string& error) {
  std::map<std::string_view, KeyEntries> entries;
  std::set<std::string_view> tag_names;
  for (std::size_t l = 0; l < kWordLayers; ++l) {
    layers[l]->for_each([&](std::string_view key, Probe kind, const WordEntry& entry) {
      KeyEntries& e = entries[key];
      e.layers |= static_cast<std::uint8_t>(1u << l);
      e.freqs[l] = kind == Probe::Word ? static_cast<std::uint32_t>(entry.freq) : 0;
      e.tags[l] = entry.tag;
      tag_names.insert(entry.tag);
    });
  }
  BuiltWordTable table;
  table.tags.emplace_back("");
  for (std::string_view tag : tag_names)
    if (!tag.empty()) table.tags.emplace_back(tag);
  if (table.tags.size() > 0x100) {
    error = "more than 256 tags";
    return std::nullopt;
  }
  std::unordered_map<std::string_view, std::uint8_t> tag_index;
  for (std::size_t i = 0; i < table.tags.size(); ++i) tag_index[table.tags[i]] = static_cast<std::uint8_t>(i);

  // Keys in order: a key that begins others is followed by one of them, whose bytes it shares.
  std::vector<std::string_view> keys;
  keys.reserve(entries.size());
  for (const auto& [key, e] : entries) {
    if (key.empty() || key.size() > 0xFF) {
      error = "a key of " + std::to_string(key.size()) + " bytes";
      return std::nullopt;
    }
    keys.push_back(key);
  }
  std::vector<std::uint32_t> offsets(keys.size());
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (i + 1 < keys.size() && keys[i + 1].substr(0, keys[i].size()) == keys[i]) {
      offsets[i] = offsets[i + 1];
    } else {
      offsets[i] = static_cast<std::uint32_t>(table.keys.size());
      table.keys.append(keys[i]);
    }
  }

  const auto bucket_count = static_cast<std::uint32_t>(std::max<std::size_t>(1, keys.size() / kKeysPerBucket));
  const std::uint32_t slot_count = slot_count_for(keys.size());
  std::vector<std::uint32_t> slot_of_key;
  std::vector<std::uint16_t> seeds;
  for (std::uint64_t salt = 1; salt <= 16 && seeds.empty(); ++salt) {
    std::vector<std::uint64_t> hashes(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) hashes[i] = segmenter::word_hash(keys[i], salt);
    seeds = place_keys(hashes, bucket_count, slot_count, slot_of_key);
    table.salt = salt;
  }
  if (seeds.empty()) {
    error = "no perfect hash found for the keys";
    return std::nullopt;
  }
  for (std::uint16_t seed : seeds) append_bytes(table.seeds, seed);

  std::vector<segmenter::WordRecord> records(slot_count);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const KeyEntries& e = entries[keys[i]];
    segmenter::WordRecord& r = records[slot_of_key[i]];
    r.key_offset = offsets[i];
    r.key_length = static_cast<std::uint8_t>(keys[i].size());
    r.layers = e.layers;
    r.freqs = e.freqs;
    for (std::size_t l = 0; l < kWordLayers; ++l) r.tags[l] = tag_index[e.tags[l]];
  }
  for (const segmenter::WordRecord& r : records) append_bytes(table.records, r);

  std::unordered_map<std::string_view, std::uint32_t> slot_by_key;
  for (std::size_t i = 0; i < keys.size(); ++i) slot_by_key[keys[i]] = slot_of_key[i];
  for (char32_t c = segmenter::kSingleFirst; c < segmenter::kSingleEnd; ++c) {
    std::string key;
    text::append_utf8(key, c);
    const auto it = slot_by_key.find(key);
    append_bytes(table.singles, it == slot_by_key.end() ? segmenter::kNoSlot : it->second);
  }

  for (std::size_t l = 0; l < kWordLayers; ++l) {
    table.totals[l] = layers[l]->total();
    table.word_counts[l] = layers[l]->word_count();
  }
  return table;
}

}  // namespace scrivly::tools
