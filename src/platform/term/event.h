/*
 * Defines the value types that carry terminal input from the decoder to its users. An Event holds
 * exactly one alternative; for a key that is a KeyEvent, made of a KeyCode, a KeyModifiers set and
 * a press kind. The types compare field by field, so fields that a kind does not use should keep
 * their defaults or equal events will differ.
 */
#pragma once
// Terminal input events: keys, mouse, pasted text, focus changes and resizes.

#include <cstdint>
#include <string>
#include <variant>

namespace scrivly::term {

// A set of held modifier keys.
class KeyModifiers {
 public:
  // Each modifier has a bit of its own, so sets combine with | and fit in one byte. These
  // positions are not the terminal's: xterm puts Alt before Control, and the key decoder maps
  // between the two.
  enum Bit : std::uint8_t {
    NONE = 0,
    SHIFT = 1 << 0,
    CONTROL = 1 << 1,
    ALT = 1 << 2,
    SUPER = 1 << 3,
    HYPER = 1 << 4,
    META = 1 << 5,
  };

  constexpr KeyModifiers() = default;
  constexpr KeyModifiers(Bit bit) : bits_(bit) {}  // NOLINT: a single bit is a set
  // Takes any byte as it is; bits above META are kept and count in comparisons.
  static constexpr KeyModifiers from_bits(std::uint8_t bits) { return KeyModifiers(bits); }

  constexpr std::uint8_t bits() const { return bits_; }
  constexpr bool empty() const { return bits_ == 0; }
  // True only when every bit of `other` is set: SHIFT | ALT is 5, and 5 & 4 == 4, so it contains
  // ALT. The empty set is contained in every set.
  constexpr bool contains(KeyModifiers other) const { return (bits_ & other.bits_) == other.bits_; }

  constexpr KeyModifiers operator|(KeyModifiers other) const { return KeyModifiers(bits_ | other.bits_); }
  constexpr KeyModifiers operator&(KeyModifiers other) const { return KeyModifiers(bits_ & other.bits_); }
  constexpr KeyModifiers& operator|=(KeyModifiers other) { bits_ |= other.bits_; return *this; }
  friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;

 private:
  // Takes the int results of | and & above. Being private and explicit, it keeps a bare number
  // from turning into a set outside the class; from_bits() is the public way.
  constexpr explicit KeyModifiers(unsigned bits) : bits_(static_cast<std::uint8_t>(bits)) {}
  std::uint8_t bits_ = 0;
};

// Without this overload, SHIFT | CONTROL on two plain enumerators would be integer arithmetic, and
// its int result does not convert to KeyModifiers.
constexpr KeyModifiers operator|(KeyModifiers::Bit a, KeyModifiers::Bit b) {
  return KeyModifiers(a) | KeyModifiers(b);
}

enum class KeyEventKind : std::uint8_t { Press, Repeat, Release };

// Which key: a character or a named key. A line feed byte arrives as Char(U'\n'), apart from Enter.
struct KeyCode {
  enum class Kind : std::uint8_t {
    Char, Enter, Esc, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Tab, BackTab, Insert, F, Null,
  };

  Kind kind = Kind::Null;
  char32_t ch = 0;          // the character for Char
  std::uint8_t number = 0;  // 1..12 for F

  // The factories set the fields a kind does not use to 0. Equality compares all three fields, so
  // a stray value there would make two equal keys differ.
  static constexpr KeyCode Char(char32_t c) { return KeyCode{Kind::Char, c, 0}; }
  static constexpr KeyCode F(std::uint8_t n) { return KeyCode{Kind::F, 0, n}; }
  static constexpr KeyCode Named(Kind k) { return KeyCode{k, 0, 0}; }
  static constexpr KeyCode Enter() { return Named(Kind::Enter); }
  static constexpr KeyCode Esc() { return Named(Kind::Esc); }
  static constexpr KeyCode Backspace() { return Named(Kind::Backspace); }
  static constexpr KeyCode Delete() { return Named(Kind::Delete); }
  static constexpr KeyCode Left() { return Named(Kind::Left); }
  static constexpr KeyCode Right() { return Named(Kind::Right); }
  static constexpr KeyCode Up() { return Named(Kind::Up); }
  static constexpr KeyCode Down() { return Named(Kind::Down); }
  static constexpr KeyCode Home() { return Named(Kind::Home); }
  static constexpr KeyCode End() { return Named(Kind::End); }
  static constexpr KeyCode PageUp() { return Named(Kind::PageUp); }
  static constexpr KeyCode PageDown() { return Named(Kind::PageDown); }
  static constexpr KeyCode Tab() { return Named(Kind::Tab); }
  static constexpr KeyCode BackTab() { return Named(Kind::BackTab); }
  static constexpr KeyCode Insert() { return Named(Kind::Insert); }
  static constexpr KeyCode Null() { return Named(Kind::Null); }

  constexpr bool is_char() const { return kind == Kind::Char; }
  // The kind is checked too because named keys have ch 0: Enter is not is_char(0).
  constexpr bool is_char(char32_t c) const { return kind == Kind::Char && ch == c; }
  friend constexpr bool operator==(const KeyCode&, const KeyCode&) = default;
};

struct KeyEvent {
  KeyCode code;
  KeyModifiers modifiers;
  KeyEventKind kind = KeyEventKind::Press;

  constexpr KeyEvent() = default;
  // Not explicit, so a KeyCode can stand where a KeyEvent is wanted and means a plain press.
  // Comparing an event with KeyCode::Enter() is therefore false when Control is held.
  constexpr KeyEvent(KeyCode c, KeyModifiers m = {}, KeyEventKind k = KeyEventKind::Press)
      : code(c), modifiers(m), kind(k) {}

  constexpr bool is_press() const { return kind == KeyEventKind::Press; }
  constexpr bool is_char(char32_t c) const { return code.is_char(c); }
  // Looks at the kind alone; modifiers and press, repeat or release are ignored, as in is_char().
  constexpr bool is(KeyCode::Kind k) const { return code.kind == k; }
  friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct MouseEvent {
  enum class Kind : std::uint8_t { Down, Up, Drag, Moved, ScrollDown, ScrollUp, ScrollLeft, ScrollRight };
  Kind kind = Kind::Moved;
  // Other kinds should leave this at Left, since it still counts in equality.
  MouseButton button = MouseButton::Left;  // for Down, Up and Drag
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  KeyModifiers modifiers;
  friend constexpr bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct Paste {
  std::string text;
  friend bool operator==(const Paste&, const Paste&) = default;
};

// The focus types hold no data: which alternative the variant holds is the whole message.
struct FocusGained {
  friend constexpr bool operator==(FocusGained, FocusGained) = default;
};
struct FocusLost {
  friend constexpr bool operator==(FocusLost, FocusLost) = default;
};

struct Resize {
  std::uint16_t cols = 0;
  std::uint16_t rows = 0;
  friend constexpr bool operator==(Resize, Resize) = default;
};

using Event = std::variant<KeyEvent, MouseEvent, Paste, FocusGained, FocusLost, Resize>;

// The key event inside an event, or null.
inline const KeyEvent* as_key(const Event& event) { return std::get_if<KeyEvent>(&event); }

// Debug text of an event, for test output and logs, e.g. Key(Char('c'), CONTROL, Press).
std::string debug_text(const Event& event);
// The overload for Event relies on this one: without it, the visitor's debug_text(key) would
// convert the key back to an Event and recurse without end.
std::string debug_text(const KeyEvent& key);

}  // namespace scrivly::term
