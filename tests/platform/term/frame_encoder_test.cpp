/*
 * Pins down the exact bytes the frame encoder writes for a change between two buffers. Each table
 * case draws on a blank frame, the difference from another blank frame is encoded, and the result
 * is compared with a literal escape string. Together the cases fix when the cursor is moved, which
 * style codes are sent between neighbouring cells, and that a non-empty frame ends with a style
 * reset. Two separate tests cover a wide character being overwritten and a style comparison
 * between equal-looking cells.
 */
#include "platform/term/frame_encoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/debug_text.h"

namespace scrivly::term {
namespace {

using widgets::Buffer;
using widgets::Color;
using widgets::Modifier;
using widgets::Rect;
using widgets::Style;

// Buffer coordinates are x then y from zero, while the escape sequence is row then column from
// one: a cell drawn at (3, 1) is expected after "\x1b[2;4H".
struct FrameCase {
  const char* name;
  std::function<void(Buffer&)> draw;  // applied to a blank 10x3 frame
  std::string expected;
};

std::string encode_over_blank(const FrameCase& c) {
  const Buffer previous(Rect{0, 0, 10, 3});
  Buffer current(Rect{0, 0, 10, 3});
  c.draw(current);
  std::string out;
  encode_frame(current.diff(previous), out);
  return out;
}

class FrameTable : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTable, WritesOnlyWhatChanged) {
  // Quoting both sides keeps raw escape bytes out of the failure message, where they would act on
  // the terminal showing it.
  EXPECT_EQ(debug_quote(encode_over_blank(GetParam())), debug_quote(GetParam().expected));
}

const Style kPlain{};

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTable,
    ::testing::Values(
        FrameCase{"nothing changed", [](Buffer&) {}, ""},
        FrameCase{"one cell", [](Buffer& b) { b.set_string(3, 1, "a", kPlain); }, "\x1b[2;4Ha\x1b[0m"},
        FrameCase{"neighbours need one move", [](Buffer& b) { b.set_string(0, 0, "ab", kPlain); },
                  "\x1b[1;1Hab\x1b[0m"},
        FrameCase{"gap needs a second move",
                  [](Buffer& b) {
                    // Writing "a" leaves the cursor in column 2, counted from one, but "b" belongs
                    // in column 6, so a second move is due.
                    b.set_string(0, 0, "a", kPlain);
                    b.set_string(5, 0, "b", kPlain);
                  },
                  "\x1b[1;1Ha\x1b[1;6Hb\x1b[0m"},
        FrameCase{"next row needs a move",
                  [](Buffer& b) {
                    // Column 9 is the last of the row. The expected move to 2;1 means the encoder
                    // does not count on the terminal wrapping by itself.
                    b.set_string(9, 0, "a", kPlain);
                    b.set_string(0, 1, "b", kPlain);
                  },
                  "\x1b[1;10Ha\x1b[2;1Hb\x1b[0m"},
        FrameCase{"wide character advances two columns", [](Buffer& b) { b.set_string(0, 0, "中a", kPlain); },
                  "\x1b[1;1H中a\x1b[0m"},
        FrameCase{"same style set once",
                  [](Buffer& b) { b.set_string(0, 0, "ab", Style{}.with_fg(Color::Red).with_modifier(Modifier::BOLD)); },
                  "\x1b[1;1H\x1b[1;31mab\x1b[0m"},
        FrameCase{"only the colour that changes",
                  [](Buffer& b) {
                    // The background is blue in both cells, so the second change carries 32 alone
                    // and does not repeat 44.
                    b.set_string(0, 0, "a", Style{}.with_fg(Color::Red).with_bg(Color::Blue));
                    b.set_string(1, 0, "b", Style{}.with_fg(Color::Green).with_bg(Color::Blue));
                  },
                  "\x1b[1;1H\x1b[31;44ma\x1b[32mb\x1b[0m"},
        FrameCase{"back to default colours",
                  [](Buffer& b) {
                    // An RGB colour takes the 38;2;r;g;b form and an indexed one 48;5;n. Going
                    // back to the defaults uses 39 and 49, not a full reset.
                    b.set_string(0, 0, "a", Style{}.with_fg(Color::rgb(1, 2, 3)).with_bg(Color::indexed(200)));
                    b.set_string(1, 0, "b", kPlain);
                  },
                  "\x1b[1;1H\x1b[38;2;1;2;3;48;5;200ma\x1b[39;49mb\x1b[0m"},
        FrameCase{"underline colour",
                  [](Buffer& b) {
                    b.set_string(0, 0, "a", Style{}.with_underline_color(Color::Red).with_modifier(Modifier::UNDERLINED));
                  },
                  "\x1b[1;1H\x1b[4;58;5;1ma\x1b[0m"},
        FrameCase{"dropping bold keeps dim",
                  [](Buffer& b) {
                    // SGR 22 ends bold and dim together, so dropping bold alone must send 2 again
                    // straight after it.
                    b.set_string(0, 0, "a", Style{}.with_modifier(Modifier::BOLD | Modifier::DIM));
                    b.set_string(1, 0, "b", Style{}.with_modifier(Modifier::DIM));
                  },
                  "\x1b[1;1H\x1b[1;2ma\x1b[22;2mb\x1b[0m"},
        FrameCase{"dropping slow blink keeps rapid blink",
                  [](Buffer& b) {
                    // The same holds for blinking: 25 stops both speeds, and 6 has to follow to
                    // bring the rapid one back.
                    b.set_string(0, 0, "a", Style{}.with_modifier(Modifier::SLOW_BLINK | Modifier::RAPID_BLINK));
                    b.set_string(1, 0, "b", Style{}.with_modifier(Modifier::RAPID_BLINK));
                  },
                  "\x1b[1;1H\x1b[5;6ma\x1b[25;6mb\x1b[0m"},
        FrameCase{"every modifier on then off",
                  [](Buffer& b) {
                    // Nine modifiers go on but seven codes take them off, because 22 covers bold
                    // and dim and 25 covers both blinks.
                    const Modifier all = Modifier::BOLD | Modifier::DIM | Modifier::ITALIC | Modifier::UNDERLINED |
                                         Modifier::SLOW_BLINK | Modifier::RAPID_BLINK | Modifier::REVERSED |
                                         Modifier::HIDDEN | Modifier::CROSSED_OUT;
                    b.set_string(0, 0, "a", Style{}.with_modifier(all));
                    b.set_string(1, 0, "b", kPlain);
                  },
                  "\x1b[1;1H\x1b[1;2;3;4;5;6;7;8;9ma\x1b[27;22;23;24;25;28;29mb\x1b[0m"},
        FrameCase{"swapping italic for reversed",
                  [](Buffer& b) {
                    // The code that ends italic comes before the one that starts reverse, both
                    // within a single sequence.
                    b.set_string(0, 0, "a", Style{}.with_modifier(Modifier::ITALIC));
                    b.set_string(1, 0, "b", Style{}.with_modifier(Modifier::REVERSED));
                  },
                  "\x1b[1;1H\x1b[3ma\x1b[23;7mb\x1b[0m"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // two case names must not differ in punctuation or spaces alone.
      std::string name = info.param.name;
      for (auto& c : name) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(FrameEncoder, ReplacingAWideCharacterRewritesItsRightHalf) {
  Buffer previous(Rect{0, 0, 4, 1});
  // The wide character covers columns 0 and 1. Writing "a" replaces just the first, so the
  // expected output adds a space to clear the second, with no extra cursor move.
  previous.set_string(0, 0, "中", kPlain);
  Buffer current(Rect{0, 0, 4, 1});
  current.set_string(0, 0, "a", kPlain);
  std::string out;
  encode_frame(current.diff(previous), out);
  EXPECT_EQ(debug_quote(out), debug_quote("\x1b[1;1Ha \x1b[0m"));
}

TEST(FrameEncoder, StyleChangeOfSameLookIsEmpty) {
  // The cells differ in their symbol but not in their style, and the symbol must play no part in
  // the style change.
  widgets::Cell a, b;
  b.symbol = "x";
  std::string out;
  append_style_change(a, b, out);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace scrivly::term
