/*
 * Builds the code point tables for the digit, space and word classes and answers lookups from
 * them. On the first use of a class, tables() has build_ranges() run classify() over the code
 * points, with categories from utf8proc, then renders the ranges and their complement as RE2 class
 * items. The public functions read these tables, which are const once built, so later calls scan
 * nothing. Both complement() and is_word_char() rely on the ranges being sorted and disjoint.
 */
#include "platform/regex/unicode_classes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <utf8proc.h>

namespace scrivly::regex {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr CodePointRange kSurrogates{0xD800, 0xDFFF};

// White_Space.
constexpr std::array<CodePointRange, 10> kSpaceRanges{{
    {0x09, 0x0D}, {0x20, 0x20}, {0x85, 0x85}, {0xA0, 0xA0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
}};

// Alphabetic characters outside the letter and mark categories (circled and squared letters),
// and the joiners.
constexpr std::array<CodePointRange, 5> kExtraWordRanges{{
    {0x200C, 0x200D}, {0x24B6, 0x24E9}, {0x1F130, 0x1F149}, {0x1F150, 0x1F169}, {0x1F170, 0x1F189},
}};

bool in_ranges(const CodePointRange* begin, const CodePointRange* end, char32_t cp) {
  return std::any_of(begin, end, [cp](const CodePointRange& r) { return r.first <= cp && cp <= r.last; });
}

bool category_is_word(utf8proc_category_t category) {
  switch (category) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN: case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_PC:
      return true;
    default:
      return false;
  }
}

bool classify(UnicodeClass cls, char32_t cp) {
  switch (cls) {
    case UnicodeClass::Digit:
      return utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ND;
    case UnicodeClass::Space:
      return in_ranges(kSpaceRanges.data(), kSpaceRanges.data() + kSpaceRanges.size(), cp);
    case UnicodeClass::Word:
      return category_is_word(utf8proc_category(static_cast<utf8proc_int32_t>(cp))) ||
             in_ranges(kExtraWordRanges.data(), kExtraWordRanges.data() + kExtraWordRanges.size(), cp);
  }
  return false;
}

// Scanning upwards and stretching the last range while code points are adjacent keeps the result
// sorted and disjoint: 0x30 opens {0x30, 0x30}, and 0x31 to 0x39 extend it to {0x30, 0x39}.
std::vector<CodePointRange> build_ranges(UnicodeClass cls) {
  std::vector<CodePointRange> ranges;
  for (char32_t cp = 0; cp <= kMaxCodePoint; ++cp) {
    // The jump lands on 0xE000, which this same pass then classifies. A range ending at 0xD7FF is
    // not merged with one starting at 0xE000, so no range spans the surrogates.
    if (cp == kSurrogates.first) cp = kSurrogates.last + 1;
    if (!classify(cls, cp)) continue;
    if (!ranges.empty() && ranges.back().last + 1 == cp) {
      ranges.back().last = cp;
    } else {
      ranges.push_back({cp, cp});
    }
  }
  return ranges;
}

std::vector<CodePointRange> complement(const std::vector<CodePointRange>& ranges) {
  std::vector<CodePointRange> out;
  // The lowest code point not yet handled. For the space class the tail after 0x3000 starts at
  // 0x3001 and is split into 0x3001-0xD7FF and 0xE000-0x10FFFF.
  char32_t next = 0;
  auto add = [&out](char32_t first, char32_t last) {
    // Split around the surrogates.
    if (first <= kSurrogates.last && last >= kSurrogates.first) {
      if (first < kSurrogates.first) out.push_back({first, kSurrogates.first - 1});
      if (last > kSurrogates.last) out.push_back({kSurrogates.last + 1, last});
    } else {
      out.push_back({first, last});
    }
  };
  for (const CodePointRange& r : ranges) {
    // Also keeps r.first - 1 from wrapping when a range starts at 0.
    if (r.first > next) add(next, r.first - 1);
    next = r.last + 1;
  }
  if (next <= kMaxCodePoint) add(next, kMaxCodePoint);
  return out;
}

std::string to_items(const std::vector<CodePointRange>& ranges) {
  std::string out;
  // The longest item, a range with two six-digit ends, takes 21 characters plus the terminator.
  char buf[32];
  for (const CodePointRange& r : ranges) {
    if (r.first == r.last) {
      std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(r.first));
    } else {
      std::snprintf(buf, sizeof buf, "\\x{%X}-\\x{%X}", static_cast<unsigned>(r.first), static_cast<unsigned>(r.last));
    }
    out += buf;
  }
  return out;
}

struct ClassTables {
  // Must stay declared before the two strings: members are initialised in declaration order, and
  // both strings are computed from it.
  std::vector<CodePointRange> ranges;
  std::string items;
  std::string negated_items;

  explicit ClassTables(UnicodeClass cls)
      : ranges(build_ranges(cls)), items(to_items(ranges)), negated_items(to_items(complement(ranges))) {}
};

// Each class is built on its first use, once per process.
const ClassTables& tables(UnicodeClass cls) {
  switch (cls) {
    case UnicodeClass::Digit: {
      static const ClassTables digit(UnicodeClass::Digit);
      return digit;
    }
    case UnicodeClass::Space: {
      static const ClassTables space(UnicodeClass::Space);
      return space;
    }
    case UnicodeClass::Word: break;
  }
  static const ClassTables word(UnicodeClass::Word);
  return word;
}

}  // namespace

const std::vector<CodePointRange>& class_ranges(UnicodeClass cls) { return tables(cls).ranges; }

bool is_word_char(char32_t cp) {
  // ASCII is answered without building the word table; the result agrees with the categories, as
  // '_' is connector punctuation.
  if (cp < 0x80) {
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == '_';
  }
  const std::vector<CodePointRange>& ranges = tables(UnicodeClass::Word).ranges;
  // Finds the first range starting after cp, so only the one before it can hold cp. For 0xD7 that
  // is the range ending at 0xD6, hence false.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                             [](char32_t value, const CodePointRange& r) { return value < r.first; });
  return it != ranges.begin() && std::prev(it)->last >= cp;
}

const std::string& class_items(UnicodeClass cls, bool negated) {
  const ClassTables& t = tables(cls);
  return negated ? t.negated_items : t.items;
}

}  // namespace scrivly::regex
