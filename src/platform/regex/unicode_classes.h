#pragma once
// The Unicode character sets behind \d \s \w and the word test behind \b, as code point ranges.

#include <cstdint>
#include <string>
#include <vector>

namespace scrivly::regex {

struct CodePointRange {
  char32_t first;
  char32_t last;  // inclusive
};

enum class UnicodeClass : std::uint8_t { Digit, Space, Word };

// The sorted, disjoint ranges of a class; built once per process.
const std::vector<CodePointRange>& class_ranges(UnicodeClass cls);

// True when the code point belongs to \w.
bool is_word_char(char32_t cp);

// The class, or its complement, as RE2 class items without the brackets: "\x{30}-\x{39}...".
// The complement leaves out the surrogates, which valid UTF-8 cannot hold.
const std::string& class_items(UnicodeClass cls, bool negated);

}  // namespace scrivly::regex
