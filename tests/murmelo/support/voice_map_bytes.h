#pragma once
// Writes voice tables in the voices file's binary map form, for tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "murmelo/voices/voice_table.h"

namespace scrivly::testing {

// A count in its shortest form.
inline void put_count(std::string& out, std::uint64_t value) {
  auto put_le = [&](std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  if (value <= 250) out.push_back(static_cast<char>(value));
  else if (value <= 0xFFFF) { out.push_back(static_cast<char>(251)); put_le(value, 2); }
  else if (value <= 0xFFFFFFFF) { out.push_back(static_cast<char>(252)); put_le(value, 4); }
  else { out.push_back(static_cast<char>(253)); put_le(value, 8); }
}

inline void put_float(std::string& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

inline void put_pack(std::string& out, const murmelo::VoicePack& pack) {
  put_count(out, pack.size());
  for (const murmelo::StyleRow& row : pack) {
    put_count(out, row.size());
    for (const murmelo::StyleVector& vector : row) {
      put_count(out, vector.size());
      for (float f : vector) put_float(out, f);
    }
  }
}

// Entries in the given order (a repeated id is written twice).
inline std::string voice_map_bytes(std::initializer_list<std::pair<std::string_view, murmelo::VoicePack>> entries) {
  std::string out;
  put_count(out, entries.size());
  for (const auto& [id, pack] : entries) {
    put_count(out, id.size());
    out += id;
    put_pack(out, pack);
  }
  return out;
}

}  // namespace scrivly::testing
