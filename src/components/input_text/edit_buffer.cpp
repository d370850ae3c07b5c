/*
 * Edits one line of text held twice: as UTF-32 characters, on which the caret and the edits work,
 * and as UTF-8 text rebuilt from them. Operations that change the characters end in `sync_text`,
 * while plain caret moves skip it. The caret stays between 0 and the character count, and the
 * erasures rely on that. `apply_edit_key` maps a key press to one operation and reports whether it
 * found one.
 */
#include "components/input_text/edit_buffer.h"

#include <utf8proc.h>

#include "platform/text/utf8.h"

namespace scrivly {

namespace {

std::u32string decode(std::string_view text) {
  std::u32string out;
  // Lossy decoding comes first, so malformed input reaches the loop as valid UTF-8.
  const std::string valid = text::decode_utf8_lossy(text);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(valid.data());
  utf8proc_ssize_t pos = 0;
  const auto size = static_cast<utf8proc_ssize_t>(valid.size());
  while (pos < size) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, size - pos, &cp);
    // utf8proc reports an error as a negative count, which would move `pos` backwards.
    if (n <= 0) break;
    out.push_back(static_cast<char32_t>(cp));
    pos += n;
  }
  return out;
}

}  // namespace

// Decides by Unicode general category: '中' (Lo) and '½' (No) are word characters, while '_'
// (connector punctuation) falls to the default and separates words.
bool is_word_character(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      // Circled and squared letters are alphabetic symbols.
      return (c >= 0x24B6 && c <= 0x24E9) || (c >= 0x1F130 && c <= 0x1F189);
  }
}

EditBuffer::EditBuffer(std::string_view text) : chars_(decode(text)) {
  caret_ = chars_.size();
  sync_text();
}

// Rebuilds the whole text instead of patching it, because the caret counts characters and a
// character takes one to four bytes in UTF-8.
void EditBuffer::sync_text() {
  text_.clear();
  for (char32_t c : chars_) text::append_utf8(text_, c);
}

void EditBuffer::insert(char32_t c) {
  chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(caret_), c);
  ++caret_;
  sync_text();
}

void EditBuffer::delete_before() {
  if (caret_ == 0) return;
  // The caret steps back first and is then the index to remove: with caret 3, the character at
  // index 2 goes and the caret stays at 2.
  chars_.erase(--caret_, 1);
  sync_text();
}

void EditBuffer::delete_at() {
  if (caret_ == chars_.size()) return;
  chars_.erase(caret_, 1);
  sync_text();
}

void EditBuffer::move_left() {
  if (caret_ > 0) --caret_;
}

void EditBuffer::move_right() {
  if (caret_ < chars_.size()) ++caret_;
}

void EditBuffer::delete_to_end() {
  // With the caret at the end this position equals the length, which `erase` accepts, removing
  // nothing.
  chars_.erase(caret_);
  sync_text();
}

void EditBuffer::clear() {
  chars_.clear();
  caret_ = 0;
  sync_text();
}

// Skips back over separators, then over the word before them: in "ab, cd" caret 6 gives 4, and
// caret 4 gives 0.
std::size_t EditBuffer::previous_word_start() const {
  std::size_t p = caret_;
  while (p > 0 && !is_word_character(chars_[p - 1])) --p;
  while (p > 0 && is_word_character(chars_[p - 1])) --p;
  return p;
}

// Past the word the caret is in and the separators after it.
std::size_t EditBuffer::next_word_start() const {
  std::size_t p = caret_;
  while (p < chars_.size() && is_word_character(chars_[p])) ++p;
  while (p < chars_.size() && !is_word_character(chars_[p])) ++p;
  return p;
}

void EditBuffer::move_to_previous_word() { caret_ = previous_word_start(); }

void EditBuffer::move_to_next_word() { caret_ = next_word_start(); }

void EditBuffer::delete_word_before() {
  // Found before erasing, since the search reads the characters and the caret; it then becomes the
  // new caret.
  const std::size_t start = previous_word_start();
  chars_.erase(start, caret_ - start);
  caret_ = start;
  sync_text();
}

void EditBuffer::delete_word_after() {
  // The separators after the word go with it: in "ab, cd" with caret 0, four characters are erased
  // and "cd" is left.
  chars_.erase(caret_, next_word_start() - caret_);
  sync_text();
}

// Modifiers are compared as a whole set, so Ctrl+Shift+A matches no branch and gives false. True
// means the key was recognised, not that the text changed: Backspace at caret 0 still gives true.
bool apply_edit_key(EditBuffer& buffer, const term::KeyEvent& key) {
  using Kind = term::KeyCode::Kind;
  using M = term::KeyModifiers;
  const M mods = key.modifiers;
  const bool plain = mods.empty();
  if (key.code.is_char()) {
    const char32_t c = key.code.ch;
    // Shift counts as typing; the character is inserted as the event gives it, with no case
    // conversion here.
    if (plain || mods == M(M::SHIFT)) {
      buffer.insert(c);
      return true;
    }
    if (mods == M(M::CONTROL)) {
      switch (c) {
        case 'a': buffer.move_to_start(); return true;
        case 'b': buffer.move_left(); return true;
        case 'e': buffer.move_to_end(); return true;
        case 'f': buffer.move_right(); return true;
        case 'h': buffer.delete_before(); return true;
        case 'k': buffer.delete_to_end(); return true;
        case 'u': buffer.clear(); return true;
        case 'w': buffer.delete_word_before(); return true;
        default: return false;
      }
    }
    if (mods == M(M::META)) {
      switch (c) {
        case 'b': buffer.move_to_previous_word(); return true;
        case 'd': buffer.delete_word_before(); return true;
        case 'f': buffer.move_to_next_word(); return true;
        default: return false;
      }
    }
    return false;
  }
  switch (key.code.kind) {
    case Kind::Backspace:
      if (plain) buffer.delete_before();
      else if (mods == M(M::ALT) || mods == M(M::META)) buffer.delete_word_before();
      else return false;
      return true;
    case Kind::Delete:
      if (plain) buffer.delete_at();
      else if (mods == M(M::CONTROL)) buffer.delete_word_after();
      else return false;
      return true;
    case Kind::Left:
      if (plain) buffer.move_left();
      else if (mods == M(M::CONTROL)) buffer.move_to_previous_word();
      else return false;
      return true;
    case Kind::Right:
      if (plain) buffer.move_right();
      else if (mods == M(M::CONTROL)) buffer.move_to_next_word();
      else return false;
      return true;
    case Kind::Home:
      if (!plain) return false;
      buffer.move_to_start();
      return true;
    case Kind::End:
      if (!plain) return false;
      buffer.move_to_end();
      return true;
    default:
      return false;
  }
}

}  // namespace scrivly
