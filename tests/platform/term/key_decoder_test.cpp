/*
 * Checks how terminal input bytes become key and focus events. The table gives complete inputs to
 * decode_keys, where an unfinished sequence at the end must be settled at once. The later tests
 * feed a KeyDecoder piece by piece and drain it between feeds, to see which bytes it holds back,
 * what flush does to them, and that the way the input is split does not change the events.
 */
#include "platform/term/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::term {
namespace {

using M = KeyModifiers;

// Wraps the key in an Event, so that keys and focus events can stand in the same expected list.
Event key(KeyCode code, KeyModifiers mods = {}) { return KeyEvent(code, mods); }

// Events are compared as joined text, which makes a failed case readable. An empty list gives an
// empty string, so dropped input can be compared too.
std::string texts(const std::vector<Event>& events) {
  std::string out;
  for (const auto& e : events) {
    if (!out.empty()) out += " ";
    out += debug_text(e);
  }
  return out;
}

struct DecodeCase {
  const char* name;
  // A std::string can carry a zero byte, but one built from a plain literal would stop at it. The
  // "nul" case therefore uses std::string(1, '\0').
  std::string bytes;
  std::vector<Event> expected;
};

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, DecodesWholeInput) {
  const auto& c = GetParam();
  EXPECT_EQ(texts(decode_keys(c.bytes)), texts(c.expected)) << c.name;
}

const auto Ch = [](char32_t c) { return KeyCode::Char(c); };

// In sequences such as "\x1b[1;5D" the second parameter is one more than a sum of bits: shift 1,
// alt 2, control 4. So 5 is control alone, and 8 is 1 + 7, all three. Unknown but complete
// sequences vanish whole, while one cut off at the end falls back to its separate keys: "\x1b[1;"
// gives Esc, "[", "1" and ";". With just one character after the escape byte, the result is that
// character with alt.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecodeTable,
    ::testing::Values(
        DecodeCase{"ascii letter", "q", {key(Ch(U'q'))}},
        DecodeCase{"upper case carries shift", "Q", {key(Ch(U'Q'), M::SHIFT)}},
        DecodeCase{"two keys in one read", "jj", {key(Ch(U'j')), key(Ch(U'j'))}},
        DecodeCase{"chinese character", "\xe4\xb8\xad", {key(Ch(U'中'))}},
        DecodeCase{"emoji then ascii", "\xf0\x9f\x98\x80x", {key(Ch(U'😀')), key(Ch(U'x'))}},
        DecodeCase{"carriage return is enter", "\r", {key(KeyCode::Enter())}},
        DecodeCase{"line feed is its own key", "\r\n", {key(KeyCode::Enter()), key(Ch(U'\n'))}},
        DecodeCase{"tab", "\t", {key(KeyCode::Tab())}},
        DecodeCase{"backspace del", "\x7f", {key(KeyCode::Backspace())}},
        DecodeCase{"backspace bs", "\x08", {key(KeyCode::Backspace())}},
        DecodeCase{"ctrl c", "\x03", {key(Ch(U'c'), M::CONTROL)}},
        DecodeCase{"ctrl a and ctrl z", "\x01\x1a", {key(Ch(U'a'), M::CONTROL), key(Ch(U'z'), M::CONTROL)}},
        DecodeCase{"ctrl backslash", "\x1c", {key(Ch(U'\\'), M::CONTROL)}},
        DecodeCase{"nul", std::string(1, '\0'), {key(KeyCode::Null())}},
        DecodeCase{"lone esc", "\x1b", {key(KeyCode::Esc())}},
        DecodeCase{"two escs", "\x1b\x1b", {key(KeyCode::Esc()), key(KeyCode::Esc())}},
        DecodeCase{"alt letter", "\x1bx", {key(Ch(U'x'), M::ALT)}},
        DecodeCase{"alt ctrl letter", "\x1b\x03", {key(Ch(U'c'), M::ALT | M::CONTROL)}},
        DecodeCase{"alt chinese", "\x1b\xe4\xb8\xad", {key(Ch(U'中'), M::ALT)}},
        DecodeCase{"alt backspace", "\x1b\x7f", {key(KeyCode::Backspace(), M::ALT)}},
        DecodeCase{"arrows csi", "\x1b[A\x1b[B\x1b[C\x1b[D",
                   {key(KeyCode::Up()), key(KeyCode::Down()), key(KeyCode::Right()), key(KeyCode::Left())}},
        DecodeCase{"arrows ss3", "\x1bOA\x1bOD", {key(KeyCode::Up()), key(KeyCode::Left())}},
        DecodeCase{"home end csi and ss3", "\x1b[H\x1b[F\x1bOH\x1bOF",
                   {key(KeyCode::Home()), key(KeyCode::End()), key(KeyCode::Home()), key(KeyCode::End())}},
        DecodeCase{"tilde keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
                   {key(KeyCode::Home()), key(KeyCode::Insert()), key(KeyCode::Delete()), key(KeyCode::End()),
                    key(KeyCode::PageUp()), key(KeyCode::PageDown())}},
        DecodeCase{"function keys ss3", "\x1bOP\x1bOS", {key(KeyCode::F(1)), key(KeyCode::F(4))}},
        DecodeCase{"function keys tilde", "\x1b[15~\x1b[17~\x1b[21~\x1b[24~",
                   {key(KeyCode::F(5)), key(KeyCode::F(6)), key(KeyCode::F(10)), key(KeyCode::F(12))}},
        DecodeCase{"linux console f1", "\x1b[[A", {key(KeyCode::F(1))}},
        DecodeCase{"back tab", "\x1b[Z", {key(KeyCode::BackTab(), M::SHIFT)}},
        DecodeCase{"shift up", "\x1b[1;2A", {key(KeyCode::Up(), M::SHIFT)}},
        DecodeCase{"alt right", "\x1b[1;3C", {key(KeyCode::Right(), M::ALT)}},
        DecodeCase{"ctrl left", "\x1b[1;5D", {key(KeyCode::Left(), M::CONTROL)}},
        DecodeCase{"ctrl shift alt end", "\x1b[1;8F", {key(KeyCode::End(), M::SHIFT | M::ALT | M::CONTROL)}},
        DecodeCase{"ctrl delete", "\x1b[3;5~", {key(KeyCode::Delete(), M::CONTROL)}},
        DecodeCase{"shift page down", "\x1b[6;2~", {key(KeyCode::PageDown(), M::SHIFT)}},
        DecodeCase{"ctrl f5", "\x1b[15;5~", {key(KeyCode::F(5), M::CONTROL)}},
        DecodeCase{"shift f1 csi", "\x1b[1;2P", {key(KeyCode::F(1), M::SHIFT)}},
        DecodeCase{"ss3 with modifier", "\x1bO5A", {key(KeyCode::Up(), M::CONTROL)}},
        DecodeCase{"sequence then letters", "\x1b[Ajk", {key(KeyCode::Up()), key(Ch(U'j')), key(Ch(U'k'))}},
        DecodeCase{"focus reports", "\x1b[I\x1b[O", {FocusGained{}, FocusLost{}}},
        DecodeCase{"unknown csi is dropped", "\x1b[99~x", {key(Ch(U'x'))}},
        DecodeCase{"mouse report is dropped", "\x1b[<0;3;4Mx", {key(Ch(U'x'))}},
        DecodeCase{"invalid utf8 lead dropped", "\x80\xffz", {key(Ch(U'z'))}},
        DecodeCase{"surrogate dropped", "\xed\xa0\x80z", {key(Ch(U'z'))}},
        DecodeCase{"truncated utf8 at end dropped", "a\xe4\xb8", {key(Ch(U'a'))}},
        DecodeCase{"truncated csi at end becomes esc", "\x1b[1;", {key(KeyCode::Esc()), key(Ch(U'[')),
                   key(Ch(U'1')), key(Ch(U';'))}},
        DecodeCase{"esc bracket at end is alt bracket", "\x1b[", {key(Ch(U'['), M::ALT)}},
        DecodeCase{"esc O at end is alt O", "\x1bO", {key(Ch(U'O'), M::SHIFT | M::ALT)}}),
    [](const auto& info) {
      // Case names hold spaces, which test names may not, so "ctrl c" becomes "ctrl_c".
      std::string name = info.param.name;
      for (auto& c : name) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// Takes events until the decoder has none to give. An empty result does not mean the decoder is
// empty, since it may be holding an unfinished sequence; has_pending tells the two apart.
std::vector<Event> drain(KeyDecoder& decoder) {
  std::vector<Event> events;
  while (auto e = decoder.next()) events.push_back(std::move(*e));
  return events;
}

TEST(KeyDecoder, HoldsSplitUtf8UntilTheRestArrives) {
  KeyDecoder decoder;
  // 0xE4 opens a three-byte character, so "a" comes out at once while this byte has to wait for
  // two more.
  decoder.feed("a\xe4");
  EXPECT_EQ(texts(drain(decoder)), texts({key(Ch(U'a'))}));
  EXPECT_TRUE(decoder.has_pending());
  decoder.feed("\xb8");
  EXPECT_TRUE(drain(decoder).empty());
  // The literal is split because a hex escape takes in every hex digit that follows, and "\xadb"
  // would be read as one oversized escape.
  decoder.feed("\xad" "b");
  EXPECT_EQ(texts(drain(decoder)), texts({key(Ch(U'中')), key(Ch(U'b'))}));
  EXPECT_FALSE(decoder.has_pending());
}

TEST(KeyDecoder, HoldsSplitEscapeSequenceUntilTheRestArrives) {
  KeyDecoder decoder;
  decoder.feed("\x1b[1;");
  EXPECT_TRUE(drain(decoder).empty());
  // Completes "\x1b[1;5C". Had the first piece been given up early, its characters would have come
  // out as separate keys.
  decoder.feed("5C");
  EXPECT_EQ(texts(drain(decoder)), texts({key(KeyCode::Right(), M::CONTROL)}));
}

TEST(KeyDecoder, FlushGivesUpOnlyOnBytesHeldBeforeIt) {
  KeyDecoder decoder;
  decoder.feed("\x1b[");
  EXPECT_TRUE(drain(decoder).empty());
  // The flush settles what is held at this moment, so the escape byte and bracket become Alt+[. It
  // must not stay in force for the next feed, or the two bytes of the unfinished character would
  // be lost.
  decoder.flush();
  decoder.feed("\xe4\xb8");  // arrives after the flush: still waits for its last byte
  EXPECT_EQ(texts(drain(decoder)), texts({key(Ch(U'['), M::ALT)}));
  EXPECT_TRUE(decoder.has_pending());
  decoder.feed("\xad");
  EXPECT_EQ(texts(drain(decoder)), texts({key(Ch(U'中'))}));
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotHeldForever) {
  KeyDecoder decoder;
  // One hundred digits with no final byte. An "x" could itself end such a sequence, so seeing it
  // come out as a key shows that the decoder had already stopped collecting.
  decoder.feed("\x1b[" + std::string(100, '1'));
  EXPECT_TRUE(drain(decoder).empty());
  decoder.feed("x");
  EXPECT_EQ(texts(drain(decoder)), texts({key(Ch(U'x'))}));
}

TEST(KeyDecoder, EveryDecodedKeyIsAPress) {
  // Covers a plain letter, an arrow, a control byte and a sequence with a modifier, which are four
  // different forms of input.
  for (const auto& e : decode_keys("a\x1b[A\x03\x1b[3;5~")) {
    ASSERT_TRUE(as_key(e));
    EXPECT_TRUE(as_key(e)->is_press());
  }
}

TEST(KeyDecoder, EscHeldAloneStillBeginsASequence) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(drain(decoder).empty());
  // An escape byte alone is ambiguous: it may be the Esc key or the start of a sequence. The
  // decoder keeps it until more bytes decide, or until flush declares it to be the key.
  EXPECT_TRUE(decoder.has_pending());
  decoder.feed("[A");
  EXPECT_EQ(texts(drain(decoder)), texts({key(KeyCode::Up())}));
  decoder.feed("\x1b");
  decoder.flush();
  EXPECT_EQ(texts(drain(decoder)), texts({key(KeyCode::Esc())}));
}

// However the reads split these streams, the events are those of the whole stream.
TEST(KeyDecoder, ReadsSplitAnywhereDecodeAsTheWhole) {
  // Two sequences too long to be held, one followed by an ordinary letter and one ending in a byte
  // that would normally mean the up arrow. Cuts fall before, at and after the point where the
  // decoder gives up.
  const std::string overlong = "\x1b[" + std::string(100, '1') + "x";
  const std::string overlong_with_final = "\x1b[" + std::string(70, '2') + "A";
  for (const std::string& bytes : {std::string("a\x1b[1;5Cb"), std::string("\x1bx\x1b\x1b[A"), overlong, overlong_with_final}) {
    const auto whole = texts(decode_keys(bytes));
    // Starting at 1 and stopping before the size leaves both pieces non-empty. The eight-byte
    // stream, for example, is cut in seven places.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
      KeyDecoder decoder;
      decoder.feed(bytes.substr(0, cut));
      // Draining between the feeds matters, because it makes the decoder decide on the first piece
      // before it sees the second.
      auto events = drain(decoder);
      decoder.feed(bytes.substr(cut));
      for (auto& e : drain(decoder)) events.push_back(std::move(e));
      // Settles whatever is still held after the last piece, matching decode_keys, which treats
      // the end of its input as final.
      decoder.flush();
      for (auto& e : drain(decoder)) events.push_back(std::move(e));
      EXPECT_EQ(texts(events), whole) << "cut at " << cut << " of " << testing::PrintToString(bytes);
    }
  }
  // The loop only compares results with each other, so this also fixes what the long sequence must
  // give.
  EXPECT_EQ(texts(decode_keys(overlong)), texts({key(Ch(U'x'))}));
}

}  // namespace
}  // namespace scrivly::term
