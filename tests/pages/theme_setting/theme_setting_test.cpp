/*
 * Runs the theme page inside the application shell on a headless terminal and follows a colour
 * from key press to result. Choosing a row opens a picker, which takes a colour from its list or
 * from typed text; the colour then goes into the shared theme state and into theme.json under the
 * temporary home. Resetting goes through a confirmation dialog instead. The last two tests call
 * the shortcut list and the input check directly, without a screen.
 */
#include "pages/theme_setting/theme_setting.h"

#include <gtest/gtest.h>

#include <string>

#include "pages/theme_setting/select_color.h"
#include "platform/ui/headless.h"
#include "app_base/navigation/paths.h"
#include "support/app_shell_harness.h"
#include "support/file_text.h"
#include "support/screen.h"
#include "support/temp_home.h"
#include "theme/theme_actions.h"
#include "theme/theme_file.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using testing::expect_rows;
using testing::expect_style;
using widgets::Color;
using widgets::Style;

class ThemeSettingTest : public ::testing::Test {
 protected:
  // term_ is the last member, so the home and the probe its closure points to are ready when it is
  // built and outlive it. Each test starts with the page already open.
  ThemeSettingTest() : term_([this] { return ui::component<testing::TestShell>({.probe = &probe_,
      .pages = ui::routes(testing::page_route<ThemeSetting>(paths::kThemeSetting))}); }, 60, 24) {
    probe_.router.push("/theme-setting");
    term_.settle();
  }
  Color primary() const { return probe_.theme.get().colors.primaryColor; }
  std::string screen() const { return term_.text(); }
  void keys(const std::vector<Code>& codes) {
    for (const Code& code : codes) term_.press(code);
  }
  // The picker applies its colour from a task of its own: waits until the colour is applied and
  // the picker has closed.
  bool wait_for_primary(Color color) {
    // Waiting for both conditions matters: keys sent after the colour changes but before the
    // picker closes would go to the picker instead of the list.
    return term_.run_until(
        [&] { return primary() == color && screen().find("输入颜色名称如") == std::string::npos; });
  }
  std::filesystem::path theme_file() const { return home_.data() / "theme.json"; }

  testing::TempHome home_;
  testing::ShellProbe probe_;
  ui::HeadlessTerminal term_;
};

TEST_F(ThemeSettingTest, ListsTheSixColoursWithTheFirstHighlighted) {
  expect_rows(term_, 0, {"┌主题设置──────────────────────────────────────────────────┐",
                         "│┌Text Color──────────────────────────────────────────────┐│",
                         "││                         Reset                          ││",
                         "│└────────────────────────────────────────────────────────┘│",
                         "│┌Primary Color───────────────────────────────────────────┐│",
                         "││                       LightBlue                        ││"});
  const ThemeConfig theme = default_theme();
  expect_style(term_, {1, 3, 58, 1}, theme.selected);
  expect_style(term_, {2, 1, 10, 1}, theme.basic.border_title);
  expect_style(term_, {25, 5, 9, 1}, Style{}.with_fg(Color::LightBlue));
  EXPECT_NE(screen().find("Info Color"), std::string::npos);
}

TEST_F(ThemeSettingTest, PickingANamedColourAppliesSavesAndClosesThePicker) {
  // The list starts on Text Color, so one j reaches Primary Color, the field that primary() reads.
  keys({Code::Char('j'), Code::Enter()});
  // The current colour is highlighted in the list and the input is empty.
  EXPECT_NE(screen().find("➤ LightBlue"), std::string::npos);
  EXPECT_NE(screen().find("输入颜色名称如: Red 或 #FF0000"), std::string::npos);
  keys({Code::Char('k'), Code::Enter()});  // LightYellow
  ASSERT_TRUE(wait_for_primary(Color::LightYellow));
  term_.settle();
  EXPECT_EQ(screen().find("➤"), std::string::npos);
  EXPECT_NE(testing::file_text(theme_file()).find("\"primaryColor\": \"LightYellow\""), std::string::npos);
  // Every derived style follows at once.
  EXPECT_EQ(probe_.theme.get().basic.border_title.fg, Color::LightYellow);
  // The page title is drawn in the primary colour, so it changes without the page being opened
  // again.
  expect_style(term_, {2, 1, 10, 1}, Style{}.with_fg(Color::LightYellow));
}

TEST_F(ThemeSettingTest, ATypedColourIsCheckedAndApplied) {
  keys({Code::Char('j'), Code::Enter(), Code::Char('s')});
  term_.type("300");
  EXPECT_NE(screen().find("Failed to parse Colors"), std::string::npos);
  term_.press(Code::Enter());
  // The picker applies colours from its own task, so a rejected value gets 50 ms in which a wrong
  // change would show. Typing also stays on, with the text left for correction.
  term_.run_for(std::chrono::milliseconds(50));
  EXPECT_EQ(primary(), Color::LightBlue);
  EXPECT_TRUE(probe_.editing.get());
  // Ctrl+U empties the input. Without it the new colour would be appended to 300.
  term_.press(Code::Char('u'), term::KeyModifiers::CONTROL);
  term_.type("#ff0000");
  EXPECT_EQ(screen().find("Failed to parse Colors"), std::string::npos);
  term_.press(Code::Enter());
  ASSERT_TRUE(wait_for_primary(widgets::Color::rgb(255, 0, 0)));
  term_.settle();
  EXPECT_FALSE(probe_.editing.get());
  EXPECT_NE(screen().find("#FF0000"), std::string::npos);
  // Reopened, nothing in the list is highlighted and the input holds the colour.
  term_.press(Code::Enter());
  EXPECT_EQ(screen().find("➤"), std::string::npos);
  EXPECT_NE(screen().find("│#FF0000"), std::string::npos);
}

TEST_F(ThemeSettingTest, TypedNamesAreReadLikeTheThemeFile) {
  keys({Code::Char('j'), Code::Enter(), Code::Char('s')});
  term_.type("light gray");
  term_.press(Code::Enter());
  // The space is ignored and the name light gray gives Color::White, so the colour's own name
  // differs from the text that was typed.
  EXPECT_TRUE(wait_for_primary(Color::White));
}

TEST_F(ThemeSettingTest, EscEndsTypingThenClosesThePicker) {
  keys({Code::Enter(), Code::Char('s')});
  term_.type("re");
  term_.press(Code::Esc());
  // The first Esc only ends typing and empties the input. The second one closes the picker, and
  // since nothing was applied no theme file is written.
  EXPECT_FALSE(probe_.editing.get());
  EXPECT_NE(screen().find("输入颜色名称"), std::string::npos);  // emptied, still open
  term_.press_char('i');  // the picker is open: no help
  EXPECT_EQ(screen().find("当前页"), std::string::npos);
  term_.press(Code::Esc());
  EXPECT_EQ(screen().find("输入颜色名称"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(theme_file()));
}

TEST_F(ThemeSettingTest, ResetAfterConfirmingAndTheIndependentToggles) {
  keys({Code::Char('j'), Code::Enter(), Code::Char('s')});
  // Starts from a colour other than the default, so that the reset has a visible effect.
  term_.type("Red");
  term_.press(Code::Enter());
  ASSERT_TRUE(wait_for_primary(Color::Red));
  term_.settle();
  term_.press_char('i');
  EXPECT_NE(screen().find("重置主题"), std::string::npos);
  term_.press_char('d');  // d and i are independent
  EXPECT_NE(screen().find("是否确定要重置主题？"), std::string::npos);
  // Closes the help while the dialog stays open; the capital D then closes the dialog without
  // resetting.
  term_.press_char('i');
  term_.press_char('D');
  EXPECT_EQ(screen().find("是否确定要重置主题？"), std::string::npos);
  keys({Code::Char('d'), Code::Char('y')});
  EXPECT_EQ(primary(), Color::LightBlue);
  EXPECT_EQ(screen().find("是否确定要重置主题？"), std::string::npos);
  EXPECT_NE(testing::file_text(theme_file()).find("\"primaryColor\": \"LightBlue\""), std::string::npos);
  EXPECT_EQ(probe_.theme.get(), default_theme());
}

// Keys read from the terminal at once are each handled by what is on screen when they arrive,
// just as when they come one at a time.
TEST_F(ThemeSettingTest, KeysReadTogetherActAsKeysSentOneAtATime) {
  struct Case {
    const char* keys;
    bool reset;
    bool dialog_open;
  };
  // A y counts only while the dialog is open. In "ddy" the second d has closed it, so nothing is
  // reset; in "dndy" it has been opened again after the refusal, so the reset happens.
  const Case cases[] = {{"dny", false, false}, {"dy", true, false}, {"ddy", false, false},
                        {"dndy", true, false}, {"ddd", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string screens[2];
    for (const bool together : {true, false}) {
      // The page is shared by all runs, and an earlier one may have reset the theme. Setting Red
      // first makes a reset show as LightBlue in each run.
      change_theme_color(probe_.theme, &ThemeColors::primaryColor, Color::Red);
      term_.settle();
      if (together) {
        term_.input(c.keys);
      } else {
        for (const char* k = c.keys; *k; ++k) term_.press_char(static_cast<unsigned char>(*k));
      }
      EXPECT_EQ(primary(), c.reset ? Color::LightBlue : Color::Red) << (together ? "together" : "one at a time");
      EXPECT_EQ(screen().find("是否确定要重置主题？") != std::string::npos, c.dialog_open);
      screens[together] = screen();
      // A dialog left open would turn the first d of the next run into a close.
      if (c.dialog_open) term_.press_char('n');
    }
    EXPECT_EQ(screens[true], screens[false]);
  }
}

TEST(ThemeSettingHelp, TheListsKeysThenThePagesInOrder) {
  const KeyShortcutInfo expected{{"选择下一个", "J / ▼"}, {"选择上一个", "K / ▲"}, {"确认选择", "Enter"}, {"重置主题", "D"}};
  EXPECT_EQ(theme_setting_shortcuts(), expected);
}

TEST(ColorInput, AcceptsWhatTheThemeFileReads) {
  // Case, spaces and underscores do not matter in names, and a number may carry a plus sign.
  for (const char* text : {"Red", "red", " R e d ", "LIGHT_blue", "#00ff00", "12", "+12", "grey", "Cyan"})
    EXPECT_TRUE(validate_color_input(text).accepted) << text;
  // A number that is too large, a hex colour with a digit missing, the JSON object form, an
  // unknown name and empty text all give the same message.
  for (const char* text : {"300", "#12345", "{\"Indexed\": 1}", "purple", ""}) {
    const Validation v = validate_color_input(text);
    EXPECT_FALSE(v.accepted) << text;
    EXPECT_EQ(v.message, "Failed to parse Colors");
  }
  EXPECT_EQ(validate_color_input("Red").message, "");
}

}  // namespace
}  // namespace scrivly
