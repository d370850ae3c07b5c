#pragma once
// The text forms the built-in tables were made from, as zstd frames, for the tests that compare
// the tables with what the text parsers make of them (linked into tests only).

#include <string_view>

namespace scrivly::tools {

std::string_view text_form_dictionary();          // "word freq tag" lines
std::string_view text_form_hmm_model();           // the model's "start", "trans" and "emit" lines
std::string_view text_form_char_readings();       // "4E00 yi1" lines
std::string_view text_form_phrase_list();         // "phrase syllables" lines
std::string_view text_form_phrase_frequencies();  // the segmenter frequency of each phrase, 4-byte little-endian

}  // namespace scrivly::tools
