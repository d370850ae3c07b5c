#pragma once
// EditBuffer: a line of text being edited and its caret, counted in characters (Unicode scalar
// values), with the editing operations of the text inputs.
//
// Words are runs of word characters: letters of every script (Chinese included) and numeric
// characters. Everything else (spaces, punctuation including '_' and '-', full-width
// punctuation, symbols, emoji) separates words.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/term/event.h"

namespace scrivly {

// A letter or a numeric character (the Alphabetic or Numeric property).
bool is_word_character(char32_t c);

class EditBuffer {
 public:
  EditBuffer() = default;
  // `text` with the caret after its last character.
  explicit EditBuffer(std::string_view text);

  const std::string& edit_text() const { return text_; }
  std::size_t caret() const { return caret_; }
  std::size_t length() const { return chars_.size(); }
  const std::u32string& chars() const { return chars_; }

  void insert(char32_t c);
  void delete_before();
  void delete_at();
  void move_left();
  void move_right();
  void move_to_start() { caret_ = 0; }
  void move_to_end() { caret_ = chars_.size(); }
  void delete_to_end();
  void clear();
  void move_to_previous_word();
  void move_to_next_word();
  void delete_word_before();
  void delete_word_after();

  friend bool operator==(const EditBuffer& a, const EditBuffer& b) { return a.chars_ == b.chars_ && a.caret_ == b.caret_; }

 private:
  std::size_t previous_word_start() const;
  std::size_t next_word_start() const;
  void sync_text();

  std::u32string chars_;
  std::string text_;
  std::size_t caret_ = 0;
};

// Applies the editing key `key` (matched on the key and its exact modifiers); false when the
// key is not an editing key (nothing changed then).
bool apply_edit_key(EditBuffer& buffer, const term::KeyEvent& key);

}  // namespace scrivly
