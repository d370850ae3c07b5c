/*
 * Turns the bytes of a voices file into a table, choosing the form by the first four bytes: a zip
 * signature leads to the archive decoder, other input to the binary map decoder here. The map is
 * read in one forward pass through a shared reader, and each length or count precedes what it
 * counts, so the reads must keep their order. The first error abandons the table.
 */
#include "murmelo/voices/voices_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "murmelo/voices/byte_reader.h"
#include "platform/base/result.h"
#include "platform/text/utf8.h"

namespace scrivly::murmelo {

namespace {

// Room for `count` elements, but never more than the remaining bytes could hold at
// `min_size` bytes per element.
template <class Container>
void reserve_bounded(Container& container, std::uint64_t count, std::size_t remaining, std::size_t min_size) {
  // The count is only a claim: with 100 bytes left, a billion floats of 4 bytes reserve room for
  // 25, and the read loop then fails when the bytes run out.
  container.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining / min_size)));
}

class MapDecoder {
 public:
  explicit MapDecoder(std::string_view bytes) : reader_(bytes) {}

  Result<VoiceTable, VoicesDecodeError> table() {
    SCRIVLY_TRY_ASSIGN(const std::uint64_t entries, count());
    VoiceTable table;
    // An entry takes at least a key length and a row count.
    reserve_bounded(table, entries, reader_.remaining(), 2);
    for (std::uint64_t i = 0; i < entries; ++i) {
      SCRIVLY_TRY_ASSIGN(std::string id, text());
      SCRIVLY_TRY_ASSIGN(VoicePack pack, voice_pack());
      // A repeated id keeps its last pack.
      table.insert_or_assign(std::move(id), std::move(pack));
    }
    return table;
  }

 private:
  VoicesDecodeError unexpected_end() const {
    return {"unexpected end of the voices data at byte " + std::to_string(reader_.position())};
  }

  // Bytes 0 to 250 are the count itself; 251, 252 and 253 announce 2, 4 or 8 little-endian bytes.
  // So 251, 254, 1 is 254 + 256 = 510.
  Result<std::uint64_t, VoicesDecodeError> count() {
    const std::size_t at = reader_.position();
    std::optional<std::uint64_t> marker = reader_.unsigned_le(1);
    if (!marker) return err(unexpected_end());
    std::size_t width = 0;
    switch (*marker) {
      case 251: width = 2; break;
      case 252: width = 4; break;
      case 253: width = 8; break;
      case 254: return err(VoicesDecodeError{"a 128-bit integer where a count is expected at byte " + std::to_string(at)});
      case 255: return err(VoicesDecodeError{"reserved marker 255 where a count is expected at byte " + std::to_string(at)});
      default: return *marker;
    }
    std::optional<std::uint64_t> value = reader_.unsigned_le(width);
    if (!value) return err(unexpected_end());
    return *value;
  }

  Result<std::string, VoicesDecodeError> text() {
    SCRIVLY_TRY_ASSIGN(const std::uint64_t length, count());
    const std::size_t at = reader_.position();
    std::optional<std::string_view> bytes = reader_.take(length);
    if (!bytes) return err(unexpected_end());
    if (!text::is_valid_utf8(*bytes))
      return err(VoicesDecodeError{"the voice id at byte " + std::to_string(at) + " is not UTF-8"});
    return std::string(*bytes);
  }

  Result<VoicePack, VoicesDecodeError> voice_pack() {
    SCRIVLY_TRY_ASSIGN(const std::uint64_t rows, count());
    VoicePack pack;
    // A row takes at least the byte of its vector count. Counts are not compared with each other,
    // so rows may differ in length or be empty.
    reserve_bounded(pack, rows, reader_.remaining(), 1);
    for (std::uint64_t r = 0; r < rows; ++r) {
      SCRIVLY_TRY_ASSIGN(const std::uint64_t vectors, count());
      StyleRow& row = pack.emplace_back();
      reserve_bounded(row, vectors, reader_.remaining(), 1);
      for (std::uint64_t v = 0; v < vectors; ++v) {
        SCRIVLY_TRY_ASSIGN(const std::uint64_t floats, count());
        StyleVector& vector = row.emplace_back();
        reserve_bounded(vector, floats, reader_.remaining(), 4);
        for (std::uint64_t f = 0; f < floats; ++f) {
          std::optional<float> value = reader_.float_le();
          if (!value) return err(unexpected_end());
          vector.push_back(*value);
        }
      }
    }
    return pack;
  }

  ByteReader reader_;
};

}  // namespace

Result<VoiceTable, VoicesDecodeError> decode_voices(std::string_view bytes) {
  // A map could start with these bytes only if it had 80 entries and a first id of 75 bytes
  // beginning with 3 and 4.
  if (bytes.starts_with(std::string_view("PK\x03\x04", 4))) return decode_voice_archive(bytes);
  return decode_voice_map(bytes);
}

Result<VoiceTable, VoicesDecodeError> decode_voice_map(std::string_view bytes) { return MapDecoder(bytes).table(); }

}  // namespace scrivly::murmelo
