/*
 * Fixes the JSON form of a theme from both sides: the exact text the writer gives, and which
 * inputs the reader takes or refuses. Most cases start from the default theme's text and alter one
 * spot, so a refusal can be traced to that spot. read_theme_config yields just a theme or nothing,
 * while parse_theme_config also gives the error, so the tests that check messages use the latter.
 */
#include "theme/theme_json.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly {
namespace {

using widgets::Modifier;

// The default theme's text with the value of its first key "textColor" replaced.
std::string with_text_color(const std::string& json_value) {
  std::string text = theme_config_text(default_theme());
  const std::string original = "\"textColor\": \"Reset\"";
  // The value is inserted as raw JSON, so string cases must bring their own quotes. If the
  // writer's layout changes and the search finds nothing, replace throws and the test fails.
  text.replace(text.find(original), original.size(), "\"textColor\": " + json_value);
  return text;
}

// The default theme's text with the "add_modifier" of "logo" (the first style) replaced.
std::string with_logo_add_modifier(const std::string& json_value) {
  std::string text = theme_config_text(default_theme());
  const std::string original = "\"add_modifier\": \"\"";
  // The search stops at the first match, which is logo's because colors, the only record before
  // it, has no modifiers.
  text.replace(text.find(original), original.size(), "\"add_modifier\": " + json_value);
  return text;
}

TEST(ThemeJson, DefaultThemeIsWrittenWithEveryKeyInOrder) {
  const std::string text = theme_config_text(default_theme());
  // The literal is a little longer than 300 characters, so both sides are cut there; the
  // comparison ends inside logo's "add_modifier" key.
  EXPECT_EQ(text.substr(0, 300),
            std::string("{\n"
                        "  \"colors\": {\n"
                        "    \"textColor\": \"Reset\",\n"
                        "    \"primaryColor\": \"LightBlue\",\n"
                        "    \"warningColor\": \"LightYellow\",\n"
                        "    \"errorColor\": \"LightRed\",\n"
                        "    \"successColor\": \"LightGreen\",\n"
                        "    \"infoColor\": \"Gray\"\n"
                        "  },\n"
                        "  \"logo\": {\n"
                        "    \"fg\": \"LightGreen\",\n"
                        "    \"bg\": null,\n"
                        "    \"underline_color\": null,\n"
                        "    \"add_modifier\": \"\",\n"
                        "    \"sub_modifier\": \"\"\n"
                        "  },\n")
                .substr(0, 300));
  std::size_t last = 0;
  for (const char* key : {"colors", "logo", "highlight", "selected", "empty", "detailInfo", "basic", "loadingModal",
                          "warningModal", "errorModal", "search", "novel"}) {
    // The line break and exactly two spaces restrict the search to top-level keys; nested ones are
    // indented further.
    std::size_t at = text.find(std::string("\n  \"") + key + "\": {");
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
  // DIM in sub_modifier must be written out even though add_modifier is empty.
  EXPECT_NE(text.find("\"border_title\": {\n      \"fg\": \"LightBlue\",\n      \"bg\": null,\n      "
                      "\"underline_color\": null,\n      \"add_modifier\": \"\",\n      \"sub_modifier\": \"DIM\"\n"),
            std::string::npos);
  // The text ends at the brace, with no final line break.
  EXPECT_EQ(text.back(), '}');
}

TEST(ThemeJson, RoundTripsDefaultAndUnusualThemes) {
  ThemeConfig unusual = from_colors({Color::rgb(1, 2, 3), Color::indexed(12), Color::Reset, Color::rgb(255, 0, 0),
                                     Color::White, Color::indexed(0)});
  unusual.logo.bg = Color::Black;
  unusual.logo.underline_color = Color::rgb(0xAB, 0xCD, 0xEF);
  // Bit 0x400 has no name, so it is written as a hex number after the named modifiers and must
  // survive being read back.
  unusual.logo.add_modifier = Modifier::BOLD | Modifier::CROSSED_OUT | Modifier{0x400};
  for (const ThemeConfig& theme : {default_theme(), unusual}) {
    std::optional<ThemeConfig> back = read_theme_config(theme_config_text(theme));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, theme);
  }
  const std::string text = theme_config_text(unusual);
  EXPECT_NE(text.find("\"textColor\": \"#010203\""), std::string::npos);
  EXPECT_NE(text.find("\"primaryColor\": \"12\""), std::string::npos);
  EXPECT_NE(text.find("\"underline_color\": \"#ABCDEF\""), std::string::npos);
  EXPECT_NE(text.find("\"add_modifier\": \"BOLD | CROSSED_OUT | 0x400\""), std::string::npos);
}

// A JSON value to put in place of textColor, and the colour it should read as.
struct ColorCase {
  std::string json;
  std::optional<Color> expected;  // nullopt: the file is not a theme
};

TEST(ThemeJson, ReadsTheAcceptedColourForms) {
  // Names ignore case, spaces, hyphens and underscores. A string may also be a decimal index up to
  // 255 or # with exactly six hex digits. An object must have exactly one key, Rgb with three
  // whole numbers from 0 to 255 or Indexed with one. A bare number is refused, although the same
  // digits in quotes are an index.
  const std::vector<ColorCase> cases = {
      {R"("grey")", Color::Gray},
      {R"("SiLvEr")", Color::Gray},
      {R"("bright red")", Color::LightRed},
      {R"("light_red")", Color::LightRed},
      {R"("Light-Gray")", Color::White},
      {R"("lightblack")", Color::DarkGray},
      {R"("12")", Color::indexed(12)},
      {R"("+12")", Color::indexed(12)},
      {R"("256")", std::nullopt},
      {R"("#0a0B0c")", Color::rgb(10, 11, 12)},
      {R"("#0a0B0")", std::nullopt},
      {R"("reddish")", std::nullopt},
      {R"({"Rgb": [1, 2, 3]})", Color::rgb(1, 2, 3)},
      {R"({"Indexed": 7})", Color::indexed(7)},
      {R"({"Rgb": [1, 2]})", std::nullopt},
      {R"({"Rgb": [1, 2, 256]})", std::nullopt},
      {R"({"Rgb": [1, -2, 3]})", std::nullopt},
      {R"({"Indexed": 1.0})", std::nullopt},
      {R"({"Indexed": 7, "Rgb": [1, 2, 3]})", std::nullopt},
      {R"({"Other": 1})", std::nullopt},
      {R"(5)", std::nullopt},
      {R"(null)", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<ThemeConfig> theme = read_theme_config(with_text_color(c.json));
    // One bad colour rejects the whole theme; it is not replaced by a default.
    if (!c.expected) {
      EXPECT_FALSE(theme.has_value()) << c.json;
      continue;
    }
    ASSERT_TRUE(theme.has_value()) << c.json;
    EXPECT_EQ(theme->colors.textColor, *c.expected) << c.json;
  }
}

TEST(ThemeJson, ColourErrorNamesTheValue) {
  json::Result<ThemeConfig> theme = parse_theme_config(with_text_color(R"("256")"));
  ASSERT_FALSE(theme.ok());
  EXPECT_EQ(theme.error().display(), "invalid value: string \"256\", expected a colour at line 3 column 22");
}

struct ModifierCase {
  std::string json;
  std::optional<Modifier> expected;
};

TEST(ThemeJson, ReadsTheAcceptedModifierForms) {
  const Modifier bold_dim = Modifier::BOLD | Modifier::DIM;
  // Unlike colour names, modifier names are case-sensitive. Blanks around names are ignored and a
  // blank string is the empty set, but a trailing bar is an error. Hex numbers must fit in 16
  // bits, so 0x10000 is one too large.
  const std::vector<ModifierCase> cases = {
      {R"("BOLD|DIM")", bold_dim},
      {R"("  DIM | BOLD  ")", bold_dim},
      {R"("   ")", Modifier{}},
      {R"("0x400 | ITALIC")", Modifier{0x400} | Modifier::ITALIC},
      {R"("bold")", std::nullopt},
      {R"("BOLD |")", std::nullopt},
      {R"("0x10000")", std::nullopt},
      {R"("0xZZ")", std::nullopt},
      {R"(1)", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<ThemeConfig> theme = read_theme_config(with_logo_add_modifier(c.json));
    if (!c.expected) {
      EXPECT_FALSE(theme.has_value()) << c.json;
      continue;
    }
    ASSERT_TRUE(theme.has_value()) << c.json;
    EXPECT_EQ(theme->logo.add_modifier, *c.expected) << c.json;
  }
  std::optional<ThemeConfig> theme = read_theme_config(with_logo_add_modifier(R"("DIM|BOLD")"));
  ASSERT_TRUE(theme.has_value());
  // Read as DIM then BOLD, written as BOLD then DIM: the output order is fixed and does not follow
  // the input.
  EXPECT_NE(theme_config_text(*theme).find("\"add_modifier\": \"BOLD | DIM\""), std::string::npos);
}

TEST(ThemeJson, StyleColoursMayBeMissingButModifiersMayNot) {
  std::string text = theme_config_text(default_theme());
  const std::string logo_fg = "\"fg\": \"LightGreen\",";
  // The comma goes too, so what is left is still valid JSON and only the key is missing.
  text.erase(text.find(logo_fg), logo_fg.size());
  std::optional<ThemeConfig> theme = read_theme_config(text);
  ASSERT_TRUE(theme.has_value());
  EXPECT_EQ(theme->logo.fg, std::nullopt);

  json::Result<ThemeConfig> missing = parse_theme_config(
      R"({"colors": {"textColor": "Reset", "primaryColor": "LightBlue", "warningColor": "LightYellow",)"
      R"( "errorColor": "LightRed", "successColor": "LightGreen", "infoColor": "Gray"},)"
      "\n"
      R"( "logo": {"fg": "Red", "sub_modifier": ""}})");
  ASSERT_FALSE(missing.ok());
  // Column 42 of the second line is the brace that closes logo, where the reader can first tell
  // that the field is absent. bg and underline_color are missing as well but are not faults.
  EXPECT_EQ(missing.error().display(), "missing field `add_modifier` at line 2 column 42");
}

TEST(ThemeJson, WholeFileIsRefusedForAnyFault) {
  const std::string good = theme_config_text(default_theme());
  std::string without_novel = good;
  // Cuts from the comma before novel to the end of the text, which also drops the outer closing
  // brace; the next line puts that back.
  without_novel.erase(without_novel.rfind(",\n  \"novel\""), std::string::npos);
  without_novel += "\n}";
  std::string duplicate = good;
  // Goes in right after the opening brace. The extra logo is well formed by itself, having both
  // modifiers, so the refusal comes from the key appearing twice.
  duplicate.insert(1, "\n  \"logo\": {\"add_modifier\": \"\", \"sub_modifier\": \"\"},");

  json::Result<ThemeConfig> missing = parse_theme_config(without_novel);
  ASSERT_FALSE(missing.ok());
  // message() is the text without the line and column that display() adds.
  EXPECT_EQ(missing.error().message(), "missing field `novel`");
  EXPECT_FALSE(read_theme_config(duplicate).has_value());
  EXPECT_FALSE(read_theme_config(good + " x").has_value());
  EXPECT_FALSE(read_theme_config("").has_value());
  // White space on either side is accepted, unlike the stray x above.
  EXPECT_TRUE(read_theme_config(" \n" + good + "\n\t ").has_value());
}

TEST(ThemeJson, RecordsMayBeGivenAsArrays) {
  std::string text = theme_config_text(default_theme());
  const std::string logo_start = "\"logo\": {";
  std::size_t from = text.find(logo_start);
  // A style holds no nested objects, so the first closing brace after its start is its own.
  std::size_t to = text.find('}', from);
  // The array gives the fields in the order the writer uses: fg, bg, underline_color,
  // add_modifier, sub_modifier. null leaves a colour unset, and "7" is read as an index just as in
  // the object form.
  text.replace(from, to - from + 1, R"("logo": ["Red", null, "7", "BOLD", ""])");
  std::optional<ThemeConfig> theme = read_theme_config(text);
  ASSERT_TRUE(theme.has_value());
  EXPECT_EQ(theme->logo, (Style{.fg = Color::Red, .bg = std::nullopt, .underline_color = Color::indexed(7),
                                .add_modifier = Modifier::BOLD, .sub_modifier = {}}));
}

}  // namespace
}  // namespace scrivly
