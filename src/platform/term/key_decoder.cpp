/*
 * Cuts a stream of terminal bytes into key and focus events. feed() appends bytes, and next()
 * decodes one Step at a time from pos_: bytes led by ESC go to decode_escape(), which tries CSI,
 * SS3 or Alt plus a plain key, and the rest go to decode_plain(). An incomplete Step leaves pos_
 * where it is, so the same bytes are tried again once more have been fed. flush() declares the
 * buffered bytes final, so that a cut-off key is settled instead of waited for.
 */
#include "platform/term/key_decoder.h"

#include <array>
#include <cstdint>

namespace scrivly::term {
namespace {

constexpr unsigned char kEsc = 0x1b;
// An escape sequence that has not ended after this many bytes is dropped as garbage.
constexpr std::size_t kMaxSequenceLength = 64;

// Overlong: an escape sequence that ran past kMaxSequenceLength bytes; it is dropped together
// with the parameter and intermediate bytes that follow, however the reads split them.
enum class Outcome { Event, Skip, Incomplete, Overlong };

// The length says how many bytes next() passes over. It must be at least 1 for every outcome but
// Incomplete, or the loop there would not advance; Incomplete takes nothing. The event is set only
// for Outcome::Event.
struct Step {
  Outcome outcome = Outcome::Skip;
  std::size_t length = 1;
  std::optional<Event> event;
};

Step key(std::size_t length, KeyCode code, KeyModifiers mods = {}) {
  return Step{Outcome::Event, length, KeyEvent(code, mods)};
}
Step event(std::size_t length, Event e) { return Step{Outcome::Event, length, std::move(e)}; }
Step skip(std::size_t length) { return Step{Outcome::Skip, length, std::nullopt}; }
Step incomplete() { return Step{Outcome::Incomplete, 0, std::nullopt}; }
Step overlong(std::size_t length) { return Step{Outcome::Overlong, length, std::nullopt}; }

bool is_parameter_or_intermediate(unsigned char c) { return c >= 0x20 && c <= 0x3f; }

unsigned char byte_at(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Decodes one multi-byte character. E2 82 AC starts with 2 from the lead byte, becomes 0x82 and
// then 0x20AC, the euro sign. With `forced`, a cut-off character is skipped instead of waited for.
Step decode_utf8(std::string_view b, bool forced) {
  const unsigned char lead = byte_at(b, 0);
  std::size_t length = 0;
  char32_t cp = 0;
  // C0 and C1 could only spell ASCII the long way, and leads above F4 go past U+10FFFF. Those, and
  // continuation bytes without a lead, are skipped one at a time.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return skip(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= b.size()) return forced ? skip(1) : incomplete();
    const unsigned char c = byte_at(b, i);
    // Only the lead is dropped, because the odd byte may be a key of its own: C3 41 still gives
    // 'A'.
    if ((c & 0xC0) != 0x80) return skip(1);
    cp = (cp << 6) | (c & 0x3F);
  }
  // A character must use its shortest form: E0 80 80 has the right shape but decodes to 0, so it
  // is skipped. Surrogates are no characters either.
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  const bool out_of_range = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  if (overlong || out_of_range) return skip(length);
  return key(length, KeyCode::Char(cp));
}

// A key that is not an escape sequence: control bytes, ASCII and UTF-8 characters.
Step decode_plain(std::string_view b, bool forced) {
  const unsigned char c = byte_at(b, 0);
  switch (c) {
    case 0x00: return key(1, KeyCode::Null());
    case '\r': return key(1, KeyCode::Enter());
    case '\n': return key(1, KeyCode::Char(U'\n'));
    case '\t': return key(1, KeyCode::Tab());
    case 0x08:
    case 0x7f: return key(1, KeyCode::Backspace());
    default: break;
  }
  // Byte 0x03 is 'a' + 2, so Ctrl+C.
  if (c >= 0x01 && c <= 0x1a) return key(1, KeyCode::Char(U'a' + (c - 0x01)), KeyModifiers::CONTROL);
  // Byte 0x1c becomes 0x5c, a backslash with Control. 0x1b is left out because ESC is handled
  // before this function is called.
  if (c >= 0x1c && c <= 0x1f) return key(1, KeyCode::Char(c + 0x40), KeyModifiers::CONTROL);
  if (c < 0x80) {
    // A capital keeps its own character and gets SHIFT as well: 'A' arrives as Char('A') with
    // SHIFT.
    const bool upper = c >= 'A' && c <= 'Z';
    return key(1, KeyCode::Char(c), upper ? KeyModifiers::SHIFT : KeyModifiers::NONE);
  }
  return decode_utf8(b, forced);
}

// xterm modifier parameter: 1 + bit set (1 Shift, 2 Alt, 4 Control, 8 Super, 16 Hyper, 32 Meta).
KeyModifiers modifiers_from_parameter(int value) {
  // The terminal's bit order has Alt before Control, unlike KeyModifiers, so the bits go through
  // this table. Parameter 6 is 1 + 5, bits 1 and 4: Shift and Control.
  static constexpr KeyModifiers::Bit by_bit[] = {KeyModifiers::SHIFT, KeyModifiers::ALT,   KeyModifiers::CONTROL,
                                                 KeyModifiers::SUPER, KeyModifiers::HYPER, KeyModifiers::META};
  KeyModifiers mods;
  // 0 stands for a missing parameter and 1 for no modifier.
  if (value < 2) return mods;
  for (int bit = 0; bit < 6; ++bit) {
    if (((value - 1) >> bit) & 1) mods |= by_bit[bit];
  }
  return mods;
}

std::optional<KeyCode> letter_key(unsigned char final_byte) {
  switch (final_byte) {
    case 'A': return KeyCode::Up();
    case 'B': return KeyCode::Down();
    case 'C': return KeyCode::Right();
    case 'D': return KeyCode::Left();
    case 'H': return KeyCode::Home();
    case 'F': return KeyCode::End();
    case 'P': return KeyCode::F(1);
    case 'Q': return KeyCode::F(2);
    case 'R': return KeyCode::F(3);
    case 'S': return KeyCode::F(4);
    default: return std::nullopt;
  }
}

// The numbers skip 16 and 22, hence the three offsets: 15 is F5, 17 is F6, 21 is F10 and 23 is
// F11.
std::optional<KeyCode> tilde_key(int number) {
  switch (number) {
    case 1: case 7: return KeyCode::Home();
    case 2: return KeyCode::Insert();
    case 3: return KeyCode::Delete();
    case 4: case 8: return KeyCode::End();
    case 5: return KeyCode::PageUp();
    case 6: return KeyCode::PageDown();
    case 11: case 12: case 13: case 14: case 15: return KeyCode::F(static_cast<std::uint8_t>(number - 10));
    case 17: case 18: case 19: case 20: case 21: return KeyCode::F(static_cast<std::uint8_t>(number - 11));
    case 23: case 24: return KeyCode::F(static_cast<std::uint8_t>(number - 12));
    default: return std::nullopt;
  }
}

// Numeric parameters separated by ';'; an empty parameter is 0. Values are capped, never overflow.
std::array<int, 4> parse_parameters(std::string_view params) {
  // Missing parameters stay 0: "1;5" gives 1, 5, 0, 0.
  std::array<int, 4> values{};
  std::size_t index = 0;
  for (const char c : params) {
    if (c == ';') {
      // Stops before a fifth parameter could be written past the end of the array.
      if (++index == values.size()) break;
    } else if (c >= '0' && c <= '9' && values[index] < 100000) {
      // Only values below 100000 take another digit, so none gets beyond 999999.
      values[index] = values[index] * 10 + (c - '0');
    }
  }
  return values;
}

// ESC [ ... : parameters 0x30-0x3f, intermediates 0x20-0x2f, final 0x40-0x7e.
Step decode_csi(std::string_view b) {
  if (b.size() < 3) return incomplete();
  if (byte_at(b, 2) == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (b.size() < 4) return incomplete();
    const unsigned char c = byte_at(b, 3);
    if (c >= 'A' && c <= 'E') return key(4, KeyCode::F(static_cast<std::uint8_t>(c - 'A' + 1)));
    return skip(4);
  }
  std::size_t i = 2;
  while (i < b.size() && byte_at(b, i) >= 0x30 && byte_at(b, i) <= 0x3f) ++i;
  const std::size_t params_end = i;
  while (i < b.size() && byte_at(b, i) >= 0x20 && byte_at(b, i) <= 0x2f) ++i;
  // Tested before the incomplete case, so a sequence that never ends is given up at 64 bytes
  // instead of being waited for and rescanned as it grows.
  if (i >= kMaxSequenceLength) return overlong(i);
  if (i >= b.size()) return incomplete();
  const unsigned char final_byte = byte_at(b, i);
  const std::size_t length = i + 1;
  // The odd byte is not consumed: in ESC [ 1 ESC three bytes are dropped and the second ESC starts
  // a new sequence.
  if (final_byte < 0x40 || final_byte > 0x7e) {
    // Not a sequence after all: ESC [ alone is Alt+[; a broken one is dropped up to the odd byte.
    return i == 2 ? key(2, KeyCode::Char(U'['), KeyModifiers::ALT) : skip(i);
  }

  const std::string_view params = b.substr(2, params_end - 2);
  // Passed over up to and including the final byte, so that a reply such as ESC [ ? 1 ; 2 c does
  // not show up as typed characters.
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return skip(length);  // private (mouse, replies)
  if (params_end != i) return skip(length);  // intermediates: nothing we know
  const auto values = parse_parameters(params);
  // The second parameter holds the modifiers: ESC [ 1 ; 5 C is Right with Control, ESC [ 3 ; 2 ~
  // is Delete with Shift.
  const KeyModifiers mods = modifiers_from_parameter(values[1]);

  if (final_byte == '~') {
    if (const auto code = tilde_key(values[0])) return key(length, *code, mods);
    return skip(length);
  }
  // Shift+Tab usually comes as a bare ESC [ Z, so SHIFT is added even without a modifier
  // parameter.
  if (final_byte == 'Z') return key(length, KeyCode::BackTab(), mods | KeyModifiers::SHIFT);
  if (params.empty() && final_byte == 'I') return event(length, FocusGained{});
  if (params.empty() && final_byte == 'O') return event(length, FocusLost{});
  if (const auto code = letter_key(final_byte)) return key(length, *code, mods);
  return skip(length);
}

// ESC O [modifier] final: cursor keys in application mode, F1-F4.
Step decode_ss3(std::string_view b) {
  std::size_t i = 2;
  int modifier = 0;
  // At most two digits are read: ESC O 5 P is F1 with Control.
  while (i < b.size() && byte_at(b, i) >= '0' && byte_at(b, i) <= '9' && i < 4) {
    modifier = modifier * 10 + (byte_at(b, i) - '0');
    ++i;
  }
  if (i >= b.size()) return incomplete();
  if (const auto code = letter_key(byte_at(b, i))) return key(i + 1, *code, modifiers_from_parameter(modifier));
  return skip(i + 1);
}

// The step was decoded from the bytes after ESC, so the length grows by one to cover it. ALT joins
// the modifiers already there: ESC 0x01 is 'a' with Control and Alt, two bytes long.
Step with_alt(Step step) {
  ++step.length;
  if (step.event) {
    if (auto* k = std::get_if<KeyEvent>(&*step.event)) k->modifiers |= KeyModifiers::ALT;
  }
  return step;
}

Step decode_escape(std::string_view b, bool forced) {
  // A lone ESC may be the Esc key or the start of a longer key; only `forced` settles it.
  if (b.size() == 1) return forced ? key(1, KeyCode::Esc()) : incomplete();
  const unsigned char next = byte_at(b, 1);
  // Takes just the first ESC, so the second can still begin a sequence.
  if (next == kEsc) return key(1, KeyCode::Esc());
  Step step;
  if (next == '[') {
    step = decode_csi(b);
  } else if (next == 'O') {
    step = decode_ss3(b);
  } else {
    step = decode_plain(b.substr(1), forced);
    if (step.outcome == Outcome::Incomplete) return step;
    // What follows is no character, so ESC counts as a key by itself and the bad bytes are left
    // for the next step.
    if (step.outcome == Outcome::Skip) return key(1, KeyCode::Esc());
    return with_alt(std::move(step));
  }
  if (step.outcome != Outcome::Incomplete || !forced) return step;
  // Waited long enough: ESC and one byte was Alt with that key; anything longer was Esc.
  if (b.size() == 2) return with_alt(decode_plain(b.substr(1), true));
  // Only the ESC is consumed: a cut-off ESC [ 1 comes out as Esc, '[' and '1'.
  return key(1, KeyCode::Esc());
}

Step decode_at(std::string_view bytes, bool forced) {
  if (byte_at(bytes, 0) == kEsc) return decode_escape(bytes, forced);
  return decode_plain(bytes, forced);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  compact();
  buffer_.append(bytes);
}

std::optional<Event> KeyDecoder::next() {
  while (pos_ < buffer_.size()) {
    // Kept as a member so that dropping goes on across feed() calls until a byte that is neither
    // parameter nor intermediate turns up.
    if (dropping_overlong_) {
      while (pos_ < buffer_.size() && is_parameter_or_intermediate(byte_at(buffer_, pos_))) ++pos_;
      if (pos_ == buffer_.size()) return std::nullopt;
      dropping_overlong_ = false;
    }
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    // Only keys that start before the flush mark are forced; one that starts in bytes fed later
    // may again wait for its rest.
    const bool forced = pos_ < flush_end_;
    Step step = decode_at(rest, forced);
    if (step.outcome == Outcome::Incomplete) return std::nullopt;
    pos_ += step.length;
    if (step.outcome == Outcome::Overlong) dropping_overlong_ = true;
    if (step.outcome == Outcome::Event) return std::move(step.event);
  }
  return std::nullopt;
}

// Only sets the mark; next() must be called afterwards to get the settled events.
void KeyDecoder::flush() { flush_end_ = buffer_.size(); }

// Drops the consumed bytes so that the buffer does not grow for good. The flush mark is an offset
// into the buffer and moves along; it stops at 0, since the unsigned subtraction would wrap when
// the mark lies behind pos_.
void KeyDecoder::compact() {
  if (pos_ == 0) return;
  buffer_.erase(0, pos_);
  flush_end_ = flush_end_ > pos_ ? flush_end_ - pos_ : 0;
  pos_ = 0;
}

// Treats the bytes as complete input: flushing before the first next() makes a final ESC come out
// as Esc instead of being held back.
std::vector<Event> decode_keys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.flush();
  std::vector<Event> events;
  while (auto e = decoder.next()) events.push_back(std::move(*e));
  return events;
}

}  // namespace scrivly::term
