/*
 * Checks the list of key shortcuts and the dialog that shows it, drawn on a headless terminal. The
 * pairs given by a page become the rows of an upper table, and a second table with the global
 * shortcuts follows below it. The tests compare whole screen lines, so they depend on the terminal
 * size and on wide characters taking two columns. Colours and dimming are read from single cells
 * of the buffer.
 */
#include "app_base/dialogs/shortcut_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hooks/use_theme.h"
#include "platform/ui/headless.h"

namespace scrivly {
namespace {

using widgets::Modifier;

TEST(KeyShortcutInfo, KeepsThePairsInOrder) {
  KeyShortcutInfo info{{"选择下一个", "J / ▼"}, {"确认选择", "Enter"}};
  EXPECT_EQ(info.pairs(), (std::vector<KeyShortcut>{{"选择下一个", "J / ▼"}, {"确认选择", "Enter"}}));
  EXPECT_TRUE(KeyShortcutInfo{}.pairs().empty());
  // Each pair becomes one row with the description in the first cell and the key in the second.
  auto rows = shortcut_rows(info.pairs());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].cells, (std::vector<widgets::Line>{widgets::Line("确认选择"), widgets::Line("Enter")}));
}

TEST(ShortcutInfo, PageTableAboveTheGlobalTable) {
  ui::HeadlessTerminal term(
      [] {
        return ui::component<ShortcutInfo>(
            {.key_shortcut_info = {{"选择下一个", "J / ▼"}, {"确认选择", "Enter"}}, .open = true});
      },
      80, 30);
  // 60 % by 50 %: 48 columns and 15 rows from (16, 7); the 12 rows of content fit.
  auto lines = term.lines();
  // The rows just above and below the tables must be blank, which fixes both the start and the
  // height of the content.
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "                ┌────────────────────当前页────────────────────┐");
  EXPECT_EQ(lines[8], "                │描述                    快捷键                │");
  EXPECT_EQ(lines[9], "                │选择下一个              J / ▼                 │");
  EXPECT_EQ(lines[10], "                │确认选择                Enter                 │");
  EXPECT_EQ(lines[11], "                └──────────────────────────────────────────────┘");
  EXPECT_EQ(lines[12], "                ┌─────────────────────全局─────────────────────┐");
  EXPECT_EQ(lines[14], "                │退出程序                Q / Ctrl + C          │");
  EXPECT_EQ(lines[15], "                │后退                    B                     │");
  EXPECT_EQ(lines[16], "                │前进                    G                     │");
  EXPECT_EQ(lines[17], "                │显示/隐藏快捷键信息     I                     │");
  EXPECT_EQ(lines[18], "                └──────────────────────────────────────────────┘");
  EXPECT_EQ(lines[19], "");

  const ThemeConfig theme = default_theme();
  EXPECT_EQ(term.buffer().at(17, 8).fg, *theme.highlight.fg);        // header
  // The upper border has 46 columns between its corners and the title takes 6, so 20 come before
  // it: 17 + 20 = 37.
  EXPECT_EQ(term.buffer().at(37, 7).fg, *theme.basic.border_title.fg);  // title
  // The dialog's own cells keep their brightness while the screen around it is dimmed.
  EXPECT_FALSE(term.buffer().at(16, 7).modifier.contains(Modifier::DIM));
  EXPECT_TRUE(term.buffer().at(0, 0).modifier.contains(Modifier::DIM));
}

// With no pairs the header still stands between the two borders, on rows 7 to 9, so the global
// table moves up to row 10.
TEST(ShortcutInfo, APageWithoutPairsHasAnEmptyTableOfThreeRows) {
  ui::HeadlessTerminal term([] { return ui::component<ShortcutInfo>({.open = true}); }, 80, 30);
  auto lines = term.lines();
  EXPECT_EQ(lines[8], "                │描述                    快捷键                │");
  EXPECT_EQ(lines[9], "                └──────────────────────────────────────────────┘");
  EXPECT_EQ(lines[10], "                ┌─────────────────────全局─────────────────────┐");
}

// Half of 24 rows is 12, but the page table needs 3 + 3 rows and the global one 4 + 3, 13 in all.
// One pair fewer would fit.
TEST(ShortcutInfo, ContentTallerThanTheDialogGetsAScrollbar) {
  ui::HeadlessTerminal term(
      [] { return ui::component<ShortcutInfo>({.key_shortcut_info = {{"a", "1"}, {"b", "2"}, {"c", "3"}}, .open = true}); },
      80, 24);
  auto lines = term.lines();
  // Each arrow is three bytes in UTF-8, so the last three bytes of the line are its last
  // character.
  EXPECT_EQ(lines[6].substr(lines[6].size() - 3), "▲");
  EXPECT_EQ(lines[17].substr(lines[17].size() - 3), "▼");
}

// `open` is left out and so keeps its default, closed.
TEST(ShortcutInfo, ClosedItDrawsNothing) {
  ui::HeadlessTerminal term([] { return ui::component<ShortcutInfo>({.key_shortcut_info = {{"a", "1"}}}); }, 80, 24);
  for (const auto& line : term.lines()) EXPECT_EQ(line, "");
  // A closed dialog must not leave the page dimmed either.
  EXPECT_FALSE(term.buffer().at(0, 0).modifier.contains(Modifier::DIM));
}

// The global table's rows: the layout's keys, then the help key, in the panel's order.
TEST(GlobalShortcuts, TheGlobalKeysThenTheHelpKeyInOrder) {
  const KeyShortcutInfo expected{
      {"退出程序", "Q / Ctrl + C"}, {"后退", "B"}, {"前进", "G"}, {"显示/隐藏快捷键信息", "I"}};
  EXPECT_EQ(global_shortcuts(), expected);
}

}  // namespace
}  // namespace scrivly
