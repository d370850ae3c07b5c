/*
 * Runs the theme actions against a temporary HOME and a state object made outside any component.
 * Each test then looks at the state, and two of them also compare the saved theme.json with the
 * text the writer gives for the expected theme.
 */
#include "theme/theme_actions.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "theme/theme_file.h"
#include "theme/theme_json.h"

namespace scrivly {
namespace {

std::string saved_theme_text(const testing::TempHome& home) {
  std::ifstream in(home.data() / "theme.json", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

TEST(ChangeThemeColor, DerivesEveryStyleFromTheSixColoursAndSavesFirst) {
  testing::TempHome home;
  ThemeConfig hand_edited = default_theme();
  hand_edited.highlight.fg = Color::Magenta;  // a style that does not follow from the colours
  auto theme_state = ui::State<ThemeConfig>::detached(hand_edited);
  change_theme_color(theme_state, &ThemeColors::primaryColor, Color::Red);
  // The five colours not named keep their defaults, so the hand-set magenta must be gone after the
  // change.
  const ThemeConfig expected = from_colors(ThemeColors{.primaryColor = Color::Red});
  EXPECT_EQ(theme_state.get(), expected);
  EXPECT_EQ(theme_state.get().highlight.fg, Color::Red);
  EXPECT_EQ(saved_theme_text(home), theme_config_text(expected));
}

TEST(ChangeThemeColor, AFailedSaveStillChangesTheTheme) {
  testing::TempHome home;
  // This folder is never created, so the save has nowhere to go. Declared after home, it is undone
  // first, which puts the temporary HOME back before that too is restored.
  testing::ScopedEnv no_home("HOME", (home.path() / "nowhere").string());
  auto theme_state = ui::State<ThemeConfig>::detached(default_theme());
  change_theme_color(theme_state, &ThemeColors::textColor, Color::indexed(12));
  EXPECT_EQ(theme_state.get().colors.textColor, Color::indexed(12));
  EXPECT_EQ(theme_state.get().basic.text.fg, Color::indexed(12));
}

TEST(ResetTheme, SavesAndAppliesTheDefaultAndClosesTheConfirmation) {
  testing::TempHome home;
  // Starts away from the default, so a reset that did nothing would fail.
  auto theme_state = ui::State<ThemeConfig>::detached(from_colors(ThemeColors{.errorColor = Color::Blue}));
  auto show_reset_confirm = ui::State<bool>::detached(true);
  reset_theme(theme_state, show_reset_confirm);
  EXPECT_EQ(theme_state.get(), default_theme());
  EXPECT_FALSE(show_reset_confirm.get());
  EXPECT_EQ(saved_theme_text(home), theme_config_text(default_theme()));
}

}  // namespace
}  // namespace scrivly
