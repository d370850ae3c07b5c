/*
 * Exercises loading and saving theme.json under a temporary HOME. Loading falls back to the
 * default theme when the file is absent or does not parse, without touching the disk, while a
 * failed save is reported to the caller.
 */
#include "theme/theme_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "theme/theme_json.h"

namespace scrivly {
namespace {

// Binary mode keeps the bytes as stored, so the comparisons are exact. A file that cannot be
// opened reads as empty text.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  // A fresh temporary HOME has no .novel folder, and an ofstream does not create one.
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // test loads it.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ThemeFile, MissingFileGivesTheDefaultAndCreatesNothing) {
  testing::TempHome home;
  AppResult<ThemeConfig> theme = load_theme_config();
  ASSERT_TRUE(theme.ok());
  EXPECT_EQ(*theme, default_theme());
  EXPECT_FALSE(std::filesystem::exists(home.data() / "theme.json"));
}

TEST(ThemeFile, SavedThemeReadsBack) {
  testing::TempHome home;
  ThemeConfig theme = from_colors({Color::Red, Color::rgb(1, 2, 3), Color::indexed(200), Color::Blue, Color::Cyan,
                                   Color::White});
  ASSERT_TRUE(save_theme_config(theme).ok());
  EXPECT_EQ(read_file(home.data() / "theme.json"), theme_config_text(theme));
  AppResult<ThemeConfig> back = load_theme_config();
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, theme);
}

TEST(ThemeFile, UnreadableFileGivesTheDefaultAndStaysAsItWas) {
  testing::TempHome home;
  std::string text = theme_config_text(from_colors({Color::Red, Color::Red, Color::Red, Color::Red, Color::Red,
                                                    Color::Red}));
  // One stray character after the closing brace makes an otherwise valid theme unparsable.
  text += "x";
  write_file(home.data() / "theme.json", text);
  AppResult<ThemeConfig> theme = load_theme_config();
  ASSERT_TRUE(theme.ok());
  EXPECT_EQ(*theme, default_theme());
  EXPECT_EQ(read_file(home.data() / "theme.json"), text);
}

TEST(ThemeFile, HandEditedStylesAreUsedUntilAColourChanges) {
  testing::TempHome home;
  ThemeConfig edited = default_theme();
  edited.colors.primaryColor = Color::Red;  // styles still use LightBlue
  write_file(home.data() / "theme.json", theme_config_text(edited));
  AppResult<ThemeConfig> loaded = load_theme_config();
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded->highlight.fg, Color::LightBlue);

  // Only infoColor is changed here, yet highlight turns red as well: all styles are derived again
  // from the six stored colours, and the primary one was already Red in the file.
  ThemeConfig changed = with_color(*loaded, &ThemeColors::infoColor, Color::White);
  EXPECT_EQ(changed.highlight.fg, Color::Red);
  EXPECT_EQ(changed.colors.infoColor, Color::White);
  EXPECT_EQ(changed.novel.page.fg, Color::White);
}

TEST(ThemeFile, SaveWithoutADataDirectoryFailsAsGeneral) {
  testing::TempHome home;
  testing::ScopedEnv missing_home("HOME", (home.path() / "missing").string());
  AppResult<Unit> saved = save_theme_config(default_theme());
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().kind(), AppError::Kind::General);
  // The message carries the system's error for a missing path, number 2.
  EXPECT_EQ(saved.error().display(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace scrivly
