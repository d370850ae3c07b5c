/*
 * Converts modifier sets to text and back, and checks how one style is laid over another. Names
 * are joined with bars in bit order, and bits without a name are gathered into one hexadecimal
 * part at the end. Reading is looser than writing about spaces and order, but strict about names.
 */
#include "platform/widgets/modifier.h"

#include <gtest/gtest.h>

#include "platform/widgets/style.h"

namespace scrivly::widgets {
namespace {

TEST(ModifierText, WritesNamesInBitOrder) {
  const std::pair<Modifier, const char*> cases[] = {
      {Modifier::NONE, ""},
      {Modifier::BOLD, "BOLD"},
      {Modifier::DIM | Modifier::BOLD, "BOLD | DIM"},
      {Modifier::CROSSED_OUT | Modifier::ITALIC | Modifier::SLOW_BLINK, "ITALIC | SLOW_BLINK | CROSSED_OUT"},
      {Modifier{0x1ff}, "BOLD | DIM | ITALIC | UNDERLINED | SLOW_BLINK | RAPID_BLINK | REVERSED | HIDDEN | CROSSED_OUT"},
      {Modifier{0x8000}, "0x8000"},
      {Modifier{0x0a01}, "BOLD | 0xa00"},
  };
  // Each pair is checked in both directions, so the written form must read back to the same bits.
  // For example, 0x0a01 is BOLD (0x1) plus the unnamed rest, 0xa00.
  for (const auto& [modifier, text] : cases) {
    EXPECT_EQ(to_string(modifier), text);
    EXPECT_EQ(parse_modifier(text), modifier) << text;
  }
}

TEST(ModifierText, ReadsLooseSpacing) {
  // Parts are combined as bits, so naming one twice, as in "BOLD | 0x1", changes nothing. Blank
  // text as a whole means no modifiers.
  const std::pair<const char*, Modifier> cases[] = {
      {"BOLD|DIM", Modifier::BOLD | Modifier::DIM},
      {"  DIM | BOLD  ", Modifier::BOLD | Modifier::DIM},
      {"   ", Modifier::NONE},
      {"0xA00", Modifier{0xa00}},
      {"0xffff", Modifier{0xffff}},
      {"BOLD | 0x1", Modifier::BOLD},
  };
  for (const auto& [text, modifier] : cases) EXPECT_EQ(parse_modifier(text), modifier) << text;
}

TEST(ModifierText, RejectsBadParts) {
  // An empty part is an error once there is a bar. Hexadecimal needs a lower-case "0x", at least
  // one digit and a value within 16 bits, so 0x10000 is one too large.
  for (const char* text : {"bold", "BOLD|", "|BOLD", "BOLD||DIM", "0x", "0x10000", "0xZZ", "BLINK", "0X1"}) {
    EXPECT_EQ(parse_modifier(text), std::nullopt) << text;
  }
}

TEST(StylePatch, SetColoursWinAndModifiersCombine) {
  Style base = Style{}.with_fg(Color::Red).with_bg(Color::Blue).with_modifier(Modifier::BOLD | Modifier::ITALIC);
  // No background is set here, so the base's blue must survive the patch.
  Style over = Style{}.with_fg(Color::Green).without_modifier(Modifier::BOLD).with_modifier(Modifier::DIM);
  Style result = base.patch(over);
  EXPECT_EQ(result.fg, Color::Green);
  EXPECT_EQ(result.bg, Color::Blue);
  EXPECT_EQ(result.add_modifier, Modifier::ITALIC | Modifier::DIM);
  EXPECT_EQ(result.sub_modifier, Modifier::BOLD);
  // Switching a modifier back on removes it from the off set.
  EXPECT_EQ(result.patch(Style{}.with_modifier(Modifier::BOLD)).sub_modifier, Modifier::NONE);
}

}  // namespace
}  // namespace scrivly::widgets
