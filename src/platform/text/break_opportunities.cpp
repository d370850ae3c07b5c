// Line-break opportunities: a fast path for the common characters of Chinese and English text,
// the library for everything else.
//
// Most characters of a novel are ideographs, ASCII letters, digits and spaces, and a few
// closing marks. Between two of them the break is decided by the pair alone, so it is looked up
// here. The library judges every other spot, given enough of the text around it: it starts at a
// letter or ideograph (which no rule looks back across) and ends at a character that is not a
// space (which no rule looks ahead across), so its answers are those it gives for the whole text.

#include <linebreak.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/text/width.h"
#include "platform/text/wrap.h"

namespace scrivly::text::detail {

namespace {

enum class Kind : std::uint8_t {
  kOther,   // judged by the library
  kLetter,  // ASCII letter
  kDigit,   // ASCII digit
  kSpace,   // U+0020
  kIdeograph,
  kClose,        // 、。，
  kExclamation,  // ！？
};

bool is_simple(Kind kind) { return kind != Kind::kOther; }

// A character after which a rule never looks ahead past it, nor back from it.
bool is_solid(Kind kind) { return kind != Kind::kOther && kind != Kind::kSpace; }

bool is_anchor(Kind kind) { return kind == Kind::kLetter || kind == Kind::kIdeograph; }

// The action between two simple characters (a space on the left only after a solid character).
char pair_action(Kind left, Kind right) {
  if (right == Kind::kSpace || right == Kind::kClose || right == Kind::kExclamation) return LINEBREAK_NOBREAK;
  if (left == Kind::kSpace) return LINEBREAK_ALLOWBREAK;
  const bool left_word = left == Kind::kLetter || left == Kind::kDigit;
  const bool right_word = right == Kind::kLetter || right == Kind::kDigit;
  return left_word && right_word ? LINEBREAK_NOBREAK : LINEBREAK_ALLOWBREAK;
}

struct Char {
  std::size_t start = 0;
  std::size_t size = 0;  // 0 when the bytes are not valid UTF-8
  Kind kind = Kind::kOther;
  std::size_t end() const { return start + size; }
};

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

Kind three_byte_kind(char32_t cp) {
  if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF)) return Kind::kIdeograph;
  if (cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C) return Kind::kClose;
  if (cp == 0xFF01 || cp == 0xFF1F) return Kind::kExclamation;
  return Kind::kOther;
}

// The character at `at` (strictly valid UTF-8 only).
Char char_at(const unsigned char* p, std::size_t n, std::size_t at) {
  const unsigned char b = p[at];
  if (b < 0x80) {
    Kind kind = Kind::kOther;
    if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') kind = Kind::kLetter;
    else if (b >= '0' && b <= '9') kind = Kind::kDigit;
    else if (b == ' ') kind = Kind::kSpace;
    return {at, 1, kind};
  }
  const std::size_t left = n - at;
  if (b >= 0xC2 && b <= 0xDF) {
    if (left < 2 || !is_continuation(p[at + 1])) return {at, 0};
    return {at, 2};
  }
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !is_continuation(p[at + 1]) || !is_continuation(p[at + 2])) return {at, 0};
    if ((b == 0xE0 && p[at + 1] < 0xA0) || (b == 0xED && p[at + 1] >= 0xA0)) return {at, 0};
    const auto cp = static_cast<char32_t>((b & 0x0F) << 12 | (p[at + 1] & 0x3F) << 6 | (p[at + 2] & 0x3F));
    return {at, 3, three_byte_kind(cp)};
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !is_continuation(p[at + 1]) || !is_continuation(p[at + 2]) || !is_continuation(p[at + 3])) {
      return {at, 0};
    }
    if ((b == 0xF0 && p[at + 1] < 0x90) || (b == 0xF4 && p[at + 1] >= 0x90)) return {at, 0};
    return {at, 4};
  }
  return {at, 0};
}

void ensure_library() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
}

}  // namespace

namespace {

// Regional indicators (U+1F1E6-1F1FF, the halves of a flag) are F0 9F 87 A6-BF.
bool is_regional_indicator_at(std::string_view text, std::size_t at) {
  return at + 4 <= text.size() && text.compare(at, 3, "\xF0\x9F\x87") == 0 &&
         static_cast<unsigned char>(text[at + 3]) >= 0xA6 && static_cast<unsigned char>(text[at + 3]) <= 0xBF;
}

}  // namespace

void library_line_breaks(std::string_view text, char* breaks) {
  ensure_library();
  if (text.find("\xF0\x9F\x87") == std::string_view::npos) {
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "zh", breaks);
    return;
  }
  // Some versions of the library abort on regional indicators: each is judged as an ideograph
  // of the same length (U+20000), and the two halves of a flag are kept together.
  std::string judged(text);
  for (std::size_t at = 0; at < judged.size(); ++at) {
    if (is_regional_indicator_at(text, at)) judged.replace(at, 4, "\xF0\xA0\x80\x80");
  }
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(judged.data()), judged.size(), "zh", breaks);
  bool first_half = true;
  for (std::size_t at = 0; at < text.size();) {
    if (!is_regional_indicator_at(text, at)) {
      first_half = true;
      ++at;
      continue;
    }
    if (first_half && is_regional_indicator_at(text, at + 4)) breaks[at + 3] = LINEBREAK_NOBREAK;
    first_half = !first_half;
    at += 4;
  }
}

namespace {

// Collects the spans the library must judge and hands each over once its right edge is known.
class LibrarySpans {
 public:
  LibrarySpans(std::string_view text, char* breaks) : text_(text), breaks_(breaks) {}

  bool open() const { return open_; }

  // A spot the library must judge, the nearest letter or ideograph before it starting at `anchor`.
  void judge_from(std::size_t anchor) {
    if (open_) return;
    if (pending_ && anchor < copy_end_) {
      open_ = true;  // too close to the span before: the two become one
      return;
    }
    flush();
    start_ = anchor;
    open_ = true;
  }

  // The first solid character after the spots to judge closes the span.
  void close_at(const Char& c) {
    open_ = false;
    pending_ = true;
    copy_end_ = c.start;
    call_end_ = c.end();
  }

  void finish() {
    if (open_) {
      open_ = false;
      pending_ = true;
      copy_end_ = call_end_ = text_.size();
    }
    flush();
  }

 private:
  void flush() {
    if (!pending_) return;
    pending_ = false;
    scratch_.resize(call_end_ - start_);
    library_line_breaks(text_.substr(start_, call_end_ - start_), scratch_.data());
    std::memcpy(breaks_ + start_, scratch_.data(), copy_end_ - start_);
  }

  std::string_view text_;
  char* breaks_;
  std::vector<char> scratch_;
  bool open_ = false;     // spots are being gathered, the right edge is not found yet
  bool pending_ = false;  // a closed span waits to be handed over
  std::size_t start_ = 0;
  std::size_t copy_end_ = 0;  // the library's answers are kept before this
  std::size_t call_end_ = 0;
};

}  // namespace

std::vector<char> line_break_opportunities(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::vector<char> breaks(n, LINEBREAK_INSIDEACHAR);
  if (n == 0) return breaks;
  LibrarySpans library(text, breaks.data());
  Char prev = char_at(p, n, 0);
  if (prev.size == 0) {
    library_line_breaks(text, breaks.data());
    return breaks;
  }
  std::size_t anchor = 0;               // start of the last letter or ideograph (or the text)
  Kind before_spaces = Kind::kOther;    // the last character that is not a space
  if (is_anchor(prev.kind)) anchor = prev.start;
  if (prev.kind != Kind::kSpace) before_spaces = prev.kind;
  while (prev.end() < n) {
    if (prev.kind == Kind::kIdeograph && !library.open()) {
      // A run of ideographs, the commonest case: a break between every two.
      while (prev.end() + 3 <= n && is_cjk_ideograph_at(text, prev.end())) {
        breaks[prev.end() - 1] = LINEBREAK_ALLOWBREAK;
        prev.start = prev.end();
      }
      anchor = prev.start;
      if (prev.end() == n) break;
    }
    const Char c = char_at(p, n, prev.end());
    if (c.size == 0) {
      library_line_breaks(text, breaks.data());
      return breaks;
    }
    const bool decided_here = is_simple(prev.kind) && is_simple(c.kind) &&
                              (prev.kind != Kind::kSpace || is_solid(before_spaces));
    if (decided_here) {
      breaks[prev.end() - 1] = pair_action(prev.kind, c.kind);
      if (library.open()) {
        if (is_solid(prev.kind)) library.close_at(prev);
        else if (is_solid(c.kind)) library.close_at(c);
      }
    } else {
      library.judge_from(anchor);
    }
    if (is_anchor(c.kind)) anchor = c.start;
    if (c.kind != Kind::kSpace) before_spaces = c.kind;
    prev = c;
  }
  breaks[n - 1] = LINEBREAK_MUSTBREAK;
  library.finish();
  return breaks;
}

}  // namespace scrivly::text::detail
