#pragma once
// The zstd frames of the Mandarin front end's data, written by tools/g2p_data at build time:
// character readings ("4E00 yi1" lines), the phrase list ("phrase syllables" lines) and the
// segmenter frequency of each phrase in order (4-byte little-endian numbers).

#include <string_view>

namespace scrivly::murmelo {

std::string_view embedded_char_readings();
std::string_view embedded_phrase_list();
std::string_view embedded_phrase_frequencies();

}  // namespace scrivly::murmelo
