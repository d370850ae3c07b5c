/*
 * Pins how a full theme is computed from six base colours. A table pairs a getter for one style
 * with the value that style should have, and a single loop walks it over the result of
 * from_colors. The remaining tests cover the one colour that is fixed, then the default colours
 * and the theme they lead to.
 */
#include "theme/theme_config.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace scrivly {
namespace {

using widgets::Modifier;

// Sets the foreground alone; rows that also need a modifier wrap the result in add or sub.
Style fg(Color c) { return Style{}.with_fg(c); }
// Works on a copy and returns it, so calls nest: add(fg(W), BOLD) is the warning colour plus bold.
Style add(Style s, Modifier m) {
  s.add_modifier.insert(m);
  return s;
}
// Puts the modifier in the set that a style switches off, which is not the same as leaving it out:
// sub(fg(P), DIM) expects DIM to be cleared, while fg(P) has nothing to say about it.
Style sub(Style s, Modifier m) {
  s.sub_modifier.insert(m);
  return s;
}

// Six colours that differ from each other and from the defaults, so a style taking the wrong
// letter shows up.
const ThemeColors kColors{.textColor = Color::White,
                          .primaryColor = Color::Red,
                          .warningColor = Color::Yellow,
                          .errorColor = Color::Magenta,
                          .successColor = Color::Green,
                          .infoColor = Color::rgb(1, 2, 3)};

// One row of the table: get reads a single style out of a finished theme, and name is only the
// label printed when that row fails.
struct DerivedStyle {
  std::string name;
  std::function<Style(const ThemeConfig&)> get;
  Style expected;
};

TEST(FromColors, DerivesEveryStyleFromTheSixColours) {
  const Color T = kColors.textColor, P = kColors.primaryColor, W = kColors.warningColor, E = kColors.errorColor,
              S = kColors.successColor, I = kColors.infoColor;
  const Modifier DIM = Modifier::DIM, BOLD = Modifier::BOLD;
  // Borders do not share one rule. The basic and novel borders carry DIM without a colour, the
  // three modals dim their own colour, and the modals' title and info styles are empty. Nothing
  // checks the table for completeness, so a new style in ThemeConfig needs its own row here.
  const std::vector<DerivedStyle> table = {
      {"logo", [](const ThemeConfig& t) { return t.logo; }, fg(S)},
      {"highlight", [](const ThemeConfig& t) { return t.highlight; }, fg(P)},
      {"selected", [](const ThemeConfig& t) { return t.selected; }, fg(S)},
      {"empty", [](const ThemeConfig& t) { return t.empty; }, add(fg(W), BOLD)},
      {"detailInfo", [](const ThemeConfig& t) { return t.detailInfo; }, add(fg(W), BOLD)},
      {"basic.text", [](const ThemeConfig& t) { return t.basic.text; }, fg(T)},
      {"basic.border", [](const ThemeConfig& t) { return t.basic.border; }, add(Style{}, DIM)},
      {"basic.border_title", [](const ThemeConfig& t) { return t.basic.border_title; }, sub(fg(P), DIM)},
      {"basic.border_info", [](const ThemeConfig& t) { return t.basic.border_info; }, add(fg(I), DIM)},
      {"loadingModal.text", [](const ThemeConfig& t) { return t.loadingModal.text; }, fg(P)},
      {"loadingModal.border", [](const ThemeConfig& t) { return t.loadingModal.border; }, add(fg(P), DIM)},
      {"loadingModal.border_title", [](const ThemeConfig& t) { return t.loadingModal.border_title; }, Style{}},
      {"loadingModal.border_info", [](const ThemeConfig& t) { return t.loadingModal.border_info; }, Style{}},
      {"warningModal.text", [](const ThemeConfig& t) { return t.warningModal.text; }, fg(W)},
      {"warningModal.border", [](const ThemeConfig& t) { return t.warningModal.border; }, add(fg(W), DIM)},
      {"warningModal.border_title", [](const ThemeConfig& t) { return t.warningModal.border_title; }, Style{}},
      {"warningModal.border_info", [](const ThemeConfig& t) { return t.warningModal.border_info; }, Style{}},
      {"errorModal.text", [](const ThemeConfig& t) { return t.errorModal.text; }, fg(E)},
      {"errorModal.border", [](const ThemeConfig& t) { return t.errorModal.border; }, add(fg(E), DIM)},
      {"errorModal.border_title", [](const ThemeConfig& t) { return t.errorModal.border_title; }, Style{}},
      {"errorModal.border_info", [](const ThemeConfig& t) { return t.errorModal.border_info; }, Style{}},
      {"search.success_border", [](const ThemeConfig& t) { return t.search.success_border; }, add(fg(S), DIM)},
      {"search.success_border_info", [](const ThemeConfig& t) { return t.search.success_border_info; },
       sub(fg(S), DIM)},
      {"search.error_border", [](const ThemeConfig& t) { return t.search.error_border; }, add(fg(E), DIM)},
      {"search.error_border_info", [](const ThemeConfig& t) { return t.search.error_border_info; }, sub(fg(E), DIM)},
      {"search.placeholder", [](const ThemeConfig& t) { return t.search.placeholder; }, fg(Color::DarkGray)},
      {"search.text", [](const ThemeConfig& t) { return t.search.text; }, fg(T)},
      {"novel.chapter", [](const ThemeConfig& t) { return t.novel.chapter; }, sub(fg(P), DIM)},
      {"novel.page", [](const ThemeConfig& t) { return t.novel.page; }, add(fg(I), DIM)},
      {"novel.content", [](const ThemeConfig& t) { return t.novel.content; }, fg(T)},
      {"novel.progress", [](const ThemeConfig& t) { return t.novel.progress; }, add(fg(I), DIM)},
      {"novel.border", [](const ThemeConfig& t) { return t.novel.border; }, add(Style{}, DIM)},
  };
  const ThemeConfig theme = from_colors(kColors);
  // The six colours must be kept in the theme as given, since a later change of one colour derives
  // the styles again from the stored set.
  EXPECT_EQ(theme.colors, kColors);
  // A non-fatal check, so one wrong style does not hide the rows after it.
  for (const auto& row : table) EXPECT_EQ(row.get(theme), row.expected) << row.name;
}

TEST(FromColors, PlaceholderIsDarkGrayWhateverTheColours) {
  // Given by position: text, primary, warning, error, success, info. With all six red, a
  // placeholder taken from any of them would be red too.
  ThemeColors all_red{Color::Red, Color::Red, Color::Red, Color::Red, Color::Red, Color::Red};
  EXPECT_EQ(from_colors(all_red).search.placeholder, fg(Color::DarkGray));
}

TEST(DefaultTheme, IsDerivedFromTheSixDefaultColours) {
  const ThemeColors defaults;
  EXPECT_EQ(defaults.textColor, Color::Reset);
  EXPECT_EQ(defaults.primaryColor, Color::LightBlue);
  EXPECT_EQ(defaults.warningColor, Color::LightYellow);
  EXPECT_EQ(defaults.errorColor, Color::LightRed);
  EXPECT_EQ(defaults.successColor, Color::LightGreen);
  EXPECT_EQ(defaults.infoColor, Color::Gray);

  const ThemeConfig theme = default_theme();
  // Ties the default theme to the default colours, so changing one of those changes both sides.
  // The next two checks use literal values instead: the primary LightBlue reaches the border title
  // with DIM switched off, and the warning LightYellow reaches empty in bold.
  EXPECT_EQ(theme, from_colors(defaults));
  EXPECT_EQ(theme.basic.border_title, sub(fg(Color::LightBlue), Modifier::DIM));
  EXPECT_EQ(theme.empty, add(fg(Color::LightYellow), Modifier::BOLD));
}

}  // namespace
}  // namespace scrivly
