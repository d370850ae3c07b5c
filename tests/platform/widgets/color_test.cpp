/*
 * Checks the ways a colour goes in and out: as text, as range-checked numbers and as the SGR
 * parameters a terminal reads. Writing gives one fixed form for each colour, while reading also
 * takes aliases, loose spelling and an index or hex value. Input that is out of range or malformed
 * gives an empty optional.
 */
#include "platform/widgets/color.h"

#include <gtest/gtest.h>

namespace scrivly::widgets {
namespace {

TEST(ColorText, WritesEveryKind) {
  // Hex is written in capitals with two digits for each component, so (1, 2, 3) gives #010203. An
  // indexed colour is its plain decimal number.
  const std::pair<Color, const char*> cases[] = {
      {Color::Reset, "Reset"},         {Color::Black, "Black"},       {Color::Red, "Red"},
      {Color::Green, "Green"},         {Color::Yellow, "Yellow"},     {Color::Blue, "Blue"},
      {Color::Magenta, "Magenta"},     {Color::Cyan, "Cyan"},         {Color::Gray, "Gray"},
      {Color::DarkGray, "DarkGray"},   {Color::LightRed, "LightRed"}, {Color::LightGreen, "LightGreen"},
      {Color::LightYellow, "LightYellow"}, {Color::LightBlue, "LightBlue"},
      {Color::LightMagenta, "LightMagenta"}, {Color::LightCyan, "LightCyan"}, {Color::White, "White"},
      {Color::rgb(255, 0, 0), "#FF0000"},    {Color::rgb(1, 2, 3), "#010203"},
      {Color::rgb(0xab, 0xcd, 0xef), "#ABCDEF"}, {Color::indexed(12), "12"}, {Color::indexed(0), "0"},
  };
  for (const auto& [color, text] : cases) {
    EXPECT_EQ(to_string(color), text);
    EXPECT_EQ(parse_color(text), color) << text;  // every written form reads back
  }
}

TEST(ColorText, ReadsNormalisedNamesAndAliases) {
  // Letter case and the separator between words do not matter, grey equals gray, and bright equals
  // light. The light form of black is DarkGray and the light form of gray is White, in line with
  // the SGR pairs 30 and 90, 37 and 97.
  const std::pair<const char*, Color> cases[] = {
      {"grey", Color::Gray},           {"SILVER", Color::Gray},          {"Silver", Color::Gray},
      {"bright red", Color::LightRed}, {"light_red", Color::LightRed},   {"Light-Red", Color::LightRed},
      {"lightgray", Color::White},     {"Light Grey", Color::White},     {"LIGHT_GRAY", Color::White},
      {"lightblack", Color::DarkGray}, {"bright-black", Color::DarkGray}, {"lightwhite", Color::White},
      {"dark gray", Color::DarkGray},  {"darkgrey", Color::DarkGray},    {"reset", Color::Reset},
      {"brightcyan", Color::LightCyan},
  };
  for (const auto& [text, color] : cases) EXPECT_EQ(parse_color(text), color) << text;
}

TEST(ColorText, ReadsIndexAndHex) {
  EXPECT_EQ(parse_color("12"), Color::indexed(12));
  // One leading plus and leading zeros are accepted, and the number is read as decimal.
  EXPECT_EQ(parse_color("+12"), Color::indexed(12));
  EXPECT_EQ(parse_color("255"), Color::indexed(255));
  EXPECT_EQ(parse_color("007"), Color::indexed(7));
  EXPECT_EQ(parse_color("#abcdef"), Color::rgb(0xab, 0xcd, 0xef));
  EXPECT_EQ(to_string(*parse_color("#abcdef")), "#ABCDEF");
}

TEST(ColorText, RejectsOtherText) {
  // An index must lie in 0 to 255 with no spaces and at most one plus. Hex needs the # and exactly
  // six digits, and "light" needs a colour after it.
  for (const char* text : {"", "256", "-1", "+", "++1", " 12", "1 2", "#12345", "#1234567", "#GG0000", "FF0000",
                           "purple", "light", "0x10"}) {
    EXPECT_EQ(parse_color(text), std::nullopt) << text;
  }
}

TEST(ColorObjects, ChecksRanges) {
  EXPECT_EQ(color_from_rgb_components(1, 2, 3), Color::rgb(1, 2, 3));
  // Out-of-range values must be refused, not cut to a byte, which would turn 256 into 0.
  EXPECT_EQ(color_from_rgb_components(256, 0, 0), std::nullopt);
  EXPECT_EQ(color_from_rgb_components(0, -1, 0), std::nullopt);
  EXPECT_EQ(color_from_index(255), Color::indexed(255));
  EXPECT_EQ(color_from_index(256), std::nullopt);
}

TEST(ColorSgr, GivesParameters) {
  struct Case {
    Color color;
    const char *fg, *bg, *underline;
  };
  // A named background is its foreground plus 10, as 90 and 100 for DarkGray. Underlines have no
  // such short codes, so named colours go by palette index there: DarkGray is 8.
  const Case cases[] = {
      {Color::Reset, "39", "49", "59"},
      {Color::Black, "30", "40", "58;5;0"},
      {Color::Gray, "37", "47", "58;5;7"},
      {Color::DarkGray, "90", "100", "58;5;8"},
      {Color::White, "97", "107", "58;5;15"},
      {Color::indexed(200), "38;5;200", "48;5;200", "58;5;200"},
      {Color::rgb(1, 20, 255), "38;2;1;20;255", "48;2;1;20;255", "58;2;1;20;255"},
  };
  for (const Case& c : cases) {
    // The functions append to their argument, so each case starts from empty strings.
    std::string fg, bg, ul;
    append_fg_sgr(c.color, fg);
    append_bg_sgr(c.color, bg);
    append_underline_color_sgr(c.color, ul);
    EXPECT_EQ(fg, c.fg);
    EXPECT_EQ(bg, c.bg);
    EXPECT_EQ(ul, c.underline);
  }
}

}  // namespace
}  // namespace scrivly::widgets
