#pragma once
// The front end's data from its sources, in the text forms the tables are built from: jieba's
// dictionary and model, Unihan's Mandarin readings and the phrase list of @pinyin-pro/data.

#include <optional>
#include <string>
#include <string_view>

namespace scrivly::tools {

std::optional<std::string> read_file(const std::string& path);
std::optional<std::string> read_bzip2(const std::string& path);

// The model tables of jieba's finalseg folder as "start S logp", "trans S S logp" and
// "emit S HEX logp" lines.
std::optional<std::string> hmm_text(const std::string& dir);

// "XXXX reading" lines: the first kMandarin reading of each character of Unihan_Readings.txt.
std::string char_readings_text(std::string_view unihan);

// "phrase syllables" lines: a few fixed lines, the phrases of two or more characters of
// complete.json with their first reading, then the lines that must come last.
std::optional<std::string> phrase_list_text(const std::string& json_path);

}  // namespace scrivly::tools
