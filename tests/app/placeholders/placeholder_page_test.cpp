/*
 * Opens four unfinished pages by path and checks that each shows its notice and still answers the
 * help and global keys. Every page gets a new shell, and the keys run as one sequence: help open,
 * help closed, back, forward, quit.
 */
#include "app/placeholders/placeholder_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "support/app_shell_harness.h"

namespace scrivly {
namespace {

using testing::ShellProbe;
using testing::TestShell;

TEST(PlaceholderPages, EveryUnbuiltPageSaysSoAndObeysTheGlobalKeys) {
  const std::vector<std::pair<const char*, const char*>> pages{
      {"/book-source", "书源管理页面尚未实现"},
      {"/select-books", "书籍列表页面尚未实现"},     {"/book-detail", "书籍详情页面尚未实现"},
      {"/network-novel", "网络小说阅读页面尚未实现"},
  };
  for (const auto& [path, line] : pages) {
    SCOPED_TRACE(path);
    ShellProbe probe;
    ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe}); }, 60, 20);
    probe.router.push(path);
    term.settle();
    EXPECT_NE(term.lines()[9].find(line), std::string::npos);
    term.press_char('i');
    EXPECT_NE(term.text().find("全局"), std::string::npos);
    term.press_char('i');
    EXPECT_EQ(term.text().find("全局"), std::string::npos);
    term.press_char('b');
    // The push left "/home" below the page, so 'b' has an entry to return to and 'g' must find the
    // page again.
    EXPECT_EQ(probe.router.current_path(), "/home");
    term.press_char('g');
    EXPECT_EQ(probe.router.current_path(), path);
    // Comes last because it asks the terminal to exit.
    term.press_char('q');
    EXPECT_TRUE(term.exit_requested());
  }
}

}  // namespace
}  // namespace scrivly
