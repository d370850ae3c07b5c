/*
 * Merges the dictionaries into one set of keys and lays them out as byte strings for lookup by
 * perfect hash. build_word_table gathers the keys in sorted order, stores their bytes, gives each
 * key a slot and fills the records in slot order. The slots then serve the table of single
 * characters and the steps from one key to the next, so placing the keys has to come first. Steps
 * are placed by the same hash search as keys.
 */
#include "tools/g2p_data/word_table_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/segmenter/han.h"
#include "platform/text/utf8.h"

namespace scrivly::tools {
namespace {

using segmenter::kWordLayers;
using segmenter::Probe;
using segmenter::WordEntry;

// What the layers say about one key. Bit l of layers is set when dictionary l has the key; the
// tags point into the dictionaries, which must stay alive during the build.
struct KeyEntries {
  std::uint8_t layers = 0;
  std::array<std::uint32_t, kWordLayers> freqs{};
  std::array<std::string_view, kWordLayers> tags{};
};

// Keys per bucket on average, and slots per key: a little room makes the last buckets quick to place.
constexpr std::size_t kKeysPerBucket = 4;
// As many seeds as a uint16_t can hold, since that is how they are stored.
constexpr std::size_t kSeeds = 1 << 16;

// About five percent spare slots, and at least one: 100 keys get 106 slots, no keys get 1.
std::uint32_t slot_count_for(std::size_t keys) { return static_cast<std::uint32_t>(keys + keys / 20 + 1); }

// A seed for every bucket so that all keys land on distinct slots; empty when there is none.
std::vector<std::uint16_t> place_keys(const std::vector<std::uint64_t>& hashes, std::uint32_t bucket_count,
                                      std::uint32_t slot_count, std::vector<std::uint32_t>& slot_of_key) {
  std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
  for (std::uint32_t k = 0; k < hashes.size(); ++k) buckets[segmenter::bucket_of(hashes[k], bucket_count)].push_back(k);
  std::vector<std::uint32_t> order(bucket_count);
  for (std::uint32_t b = 0; b < bucket_count; ++b) order[b] = b;
  // Large buckets go first, while many slots are free, because all their keys must fit with one
  // seed. The stable sort keeps equal sizes in bucket order, so the result does not depend on the
  // library's sort.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return buckets[a].size() > buckets[b].size(); });
  std::vector<bool> taken(slot_count);
  std::vector<std::uint16_t> seeds(bucket_count);
  slot_of_key.assign(hashes.size(), 0);
  std::vector<std::uint32_t> slots;
  for (std::uint32_t b : order) {
    const std::vector<std::uint32_t>& keys = buckets[b];
    // Sizes fall along the order, so the remaining buckets are empty too and keep seed 0.
    if (keys.empty()) break;
    bool placed = false;
    for (std::size_t seed = 0; seed < kSeeds && !placed; ++seed) {
      slots.clear();
      for (std::uint32_t k : keys) {
        const std::uint32_t slot = segmenter::slot_of(hashes[k], static_cast<std::uint16_t>(seed), slot_count);
        // taken is only updated once a whole bucket fits, so clashes between keys of this bucket
        // have to be looked for in slots.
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

// Seeds that place `hashes` on distinct slots of `slot_count`, trying salts until one works; the
// salt goes to `salt`, the slot of each hash to `slot_of_key`. Empty when no salt works.
template <class Hash>
std::vector<std::uint16_t> place_with_salt(std::size_t key_count, Hash hash, std::uint32_t slot_count, std::uint64_t& salt,
                                           std::vector<std::uint32_t>& slot_of_key) {
  // At least one bucket, so even zero keys give a seed list that is not empty, and empty can mean
  // failure.
  const auto bucket_count = static_cast<std::uint32_t>(std::max<std::size_t>(1, key_count / kKeysPerBucket));
  std::vector<std::uint16_t> seeds;
  for (salt = 1; salt <= 16; ++salt) {
    std::vector<std::uint64_t> hashes(key_count);
    // Two keys with the same hash clash under every seed, and only a new salt can part them.
    for (std::size_t i = 0; i < key_count; ++i) hashes[i] = hash(i, salt);
    seeds = place_keys(hashes, bucket_count, slot_count, slot_of_key);
    if (!seeds.empty()) break;
  }
  return seeds;
}

template <class T>
void append_bytes(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The steps of `keys` (placed at `slot_by_key` of `slot_count` slots): one from each key of two
// characters or more, out of the slot of the key without its last character.
bool add_steps(const std::vector<std::string_view>& keys, const std::unordered_map<std::string_view, std::uint32_t>& slot_by_key,
               std::uint32_t slot_count, BuiltWordTable& table, std::string& error) {
  // A slot shares a 64-bit word with the step's key, so it has to fit in the low kStepBits bits.
  if (slot_count >= segmenter::kStepMask) {
    error = "too many keys for the steps";
    return false;
  }
  std::vector<std::uint64_t> steps;  // the key of each step, then the slot it leads to
  for (std::string_view key : keys) {
    // Decode through to the final character; last is where it begins, and 0 for a key of one
    // character.
    std::size_t last = 0;
    char32_t c = 0;
    for (std::size_t pos = 0, length = 0; pos < key.size(); pos += length) {
      last = pos;
      c = segmenter::decode_at(key, pos, length);
    }
    // A key ending in bytes that are no character is never reached from text that is.
    std::string encoded;
    text::append_utf8(encoded, c);
    if (last == 0 || key.substr(last) != encoded) continue;
    const auto from = slot_by_key.find(key.substr(0, last));
    if (from == slot_by_key.end()) continue;
    // For the key 中国 this joins the slot of 中 and the character 国 in the high bits, with the slot
    // of 中国 in the low bits.
    steps.push_back((segmenter::step_key(from->second, c) << segmenter::kStepBits) | slot_by_key.at(key));
  }
  const std::uint32_t step_count = slot_count_for(steps.size());
  std::vector<std::uint32_t> slot_of_step;
  // Hash only the high part; the slot in the low bits is the answer a lookup is after.
  const std::vector<std::uint16_t> seeds = place_with_salt(
      steps.size(),
      [&](std::size_t i, std::uint64_t salt) { return segmenter::step_hash(steps[i] >> segmenter::kStepBits, salt); },
      step_count, table.step_salt, slot_of_step);
  if (seeds.empty()) {
    error = "no perfect hash found for the steps";
    return false;
  }
  for (std::uint16_t seed : seeds) append_bytes(table.step_seeds, seed);
  // Slots that receive no step keep kNoStep.
  std::vector<std::uint64_t> placed(step_count, segmenter::kNoStep);
  for (std::size_t i = 0; i < steps.size(); ++i) placed[slot_of_step[i]] = steps[i];
  for (std::uint64_t step : placed) append_bytes(table.steps, step);
  return true;
}

// The logarithms of the distinct frequencies from kLargeFrequency on among `records`, at least
// half of the entries left empty so that every search ends.
std::string large_logs(const std::vector<segmenter::WordRecord>& records) {
  std::vector<std::uint32_t> freqs;
  for (const segmenter::WordRecord& r : records)
    for (std::uint32_t freq : r.freqs)
      if (freq >= segmenter::kLargeFrequency) freqs.push_back(freq);
  std::sort(freqs.begin(), freqs.end());
  freqs.erase(std::unique(freqs.begin(), freqs.end()), freqs.end());
  if (freqs.empty()) return {};
  // A power of two, so that count - 1 works as a mask: 3 frequencies need at least 6 entries and
  // get 8.
  std::uint32_t count = 2;
  while (count < 2 * freqs.size()) count *= 2;
  std::string entries(std::size_t{count} * segmenter::kLargeLogBytes, '\0');
  for (std::uint32_t freq : freqs) {
    std::uint32_t i = segmenter::large_log_entry(freq, count);
    // A frequency of 0 marks a free entry; after a clash the search moves on by one and wraps at
    // the end.
    while (segmenter::key_bytes::load<std::uint32_t>(entries.data() + std::size_t{i} * segmenter::kLargeLogBytes) != 0)
      i = (i + 1) & (count - 1);
    const double log = std::log(static_cast<double>(freq));
    // Each entry is the 4-byte frequency followed by its 8-byte logarithm, copied because the
    // double may not be aligned.
    std::memcpy(entries.data() + std::size_t{i} * segmenter::kLargeLogBytes, &freq, 4);
    std::memcpy(entries.data() + std::size_t{i} * segmenter::kLargeLogBytes + 4, &log, 8);
  }
  return entries;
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
  bytes.steps = steps;
  bytes.step_seeds = step_seeds;
  bytes.step_salt = step_salt;
  bytes.large_logs = large_logs;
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
      // A key that is in the layer but is no word there keeps its layer bit with frequency 0.
      e.freqs[l] = kind == Probe::Word ? static_cast<std::uint32_t>(entry.freq) : 0;
      e.tags[l] = entry.tag;
      tag_names.insert(entry.tag);
    });
  }
  BuiltWordTable table;
  // The empty tag takes index 0, which is also what a key gets for a layer that lacks it.
  table.tags.emplace_back("");
  for (std::string_view tag : tag_names)
    if (!tag.empty()) table.tags.emplace_back(tag);
  // Tag indices are stored in one byte, 0 to 255.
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
    // The length is stored in one byte, so 255 bytes is the longest key.
    if (key.empty() || key.size() > 0xFF) {
      error = "a key of " + std::to_string(key.size()) + " bytes";
      return std::nullopt;
    }
    keys.push_back(key);
  }
  std::vector<std::uint32_t> offsets(keys.size());
  // Runs backwards because a key may take the offset of the next one, which must be settled
  // already. With ab, abc and b, b is written at 0, abc at 1, and ab then takes 1 as well.
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (i + 1 < keys.size() && keys[i + 1].substr(0, keys[i].size()) == keys[i]) {
      offsets[i] = offsets[i + 1];
    } else {
      offsets[i] = static_cast<std::uint32_t>(table.keys.size());
      table.keys.append(keys[i]);
    }
  }

  const std::uint32_t slot_count = slot_count_for(keys.size());
  std::vector<std::uint32_t> slot_of_key;
  const std::vector<std::uint16_t> seeds = place_with_salt(
      keys.size(), [&](std::size_t i, std::uint64_t salt) { return segmenter::word_hash(keys[i], salt); }, slot_count,
      table.salt, slot_of_key);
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
  table.large_logs = large_logs(records);

  std::unordered_map<std::string_view, std::uint32_t> slot_by_key;
  for (std::size_t i = 0; i < keys.size(); ++i) slot_by_key[keys[i]] = slot_of_key[i];
  // One entry per code point in order, so a character's place is its distance from kSingleFirst;
  // characters that are no key get kNoSlot.
  for (char32_t c = segmenter::kSingleFirst; c < segmenter::kSingleEnd; ++c) {
    std::string key;
    text::append_utf8(key, c);
    const auto it = slot_by_key.find(key);
    append_bytes(table.singles, it == slot_by_key.end() ? segmenter::kNoSlot : it->second);
  }

  if (!add_steps(keys, slot_by_key, slot_count, table, error)) return std::nullopt;

  for (std::size_t l = 0; l < kWordLayers; ++l) {
    table.totals[l] = layers[l]->total();
    table.word_counts[l] = layers[l]->word_count();
  }
  return table;
}

}  // namespace scrivly::tools
