/*
 * Checks the route table and how the router's history behaves when the app's pages run in a test
 * shell on a headless terminal. ShellProbe hands the test the router used inside the tree, so
 * pushes go straight to it while the keys b (back) and g (forward) go through the terminal. After
 * pushing, the tests call settle() before they send keys or look at the result.
 */
#include "app/shell/routes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "support/app_shell_harness.h"

namespace scrivly {
namespace {

using testing::ShellProbe;
using testing::TestShell;

// The vectors are compared element by element, so a change in the order of the pages fails as well
// as a missing page.
TEST(Routes, EveryPageHangsBelowTheLayout) {
  ui::Route root = app_routes();
  EXPECT_EQ(root.path, "/");
  std::vector<std::string> children;
  for (const auto& route : root.children) children.push_back(route.path);
  EXPECT_EQ(children, (std::vector<std::string>{"/home", "/select-history", "/select-file", "/local-novel", "/book-source",
                                                "/select-books", "/book-detail", "/network-novel", "/theme-setting"}));
}

// The history is held in a local so that it outlives the loop over its entries.
std::vector<std::string> history_paths(const ui::RouterHandle& router) {
  std::vector<std::string> paths;
  const ui::RouterHistory history = router.history();
  for (const auto& entry : history.entries()) paths.push_back(entry.path);
  return paths;
}

TEST(Routes, TheHistoryKeepsTheTenNewestEntries) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = app_routes().children}); }, 60, 20);
  // Even i pushes "/select-history", odd i "/theme-setting". With "/home" that makes 12 entries,
  // so the two oldest go and the push of i = 1 becomes the front.
  for (int i = 0; i < 11; ++i) probe.router.push(i % 2 ? "/theme-setting" : "/select-history");
  term.settle();
  auto history = probe.router.history();
  EXPECT_EQ(history.entries().size(), 10u);
  EXPECT_EQ(history.index(), 9u);
  EXPECT_EQ(history.entries().front().path, "/theme-setting");  // "/home" and the first push are gone
  // Nine steps lead from index 9 to 0; the three further presses must have no effect.
  for (int i = 0; i < 12; ++i) term.press_char('b');
  EXPECT_EQ(probe.router.history().index(), 0u);
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
}

TEST(Routes, BackAtTheStartAndForwardAtTheEndChangeNothing) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = app_routes().children}); }, 60, 20);
  term.press_char('b');
  EXPECT_EQ(probe.router.current_path(), "/home");
  probe.router.push("/theme-setting");
  term.settle();
  term.press_char('g');
  EXPECT_EQ(probe.router.current_path(), "/theme-setting");
}

TEST(Routes, APushAfterBackDropsTheForwardEntries) {
  ShellProbe probe;
  ui::HeadlessTerminal term([&] { return ui::component<TestShell>({.probe = &probe, .pages = app_routes().children}); }, 60, 20);
  probe.router.push("/theme-setting");
  term.settle();
  term.press_char('b');
  probe.router.push("/select-history");
  term.settle();
  // Had "/theme-setting" survived the push, this key could lead to it.
  term.press_char('g');
  EXPECT_EQ(probe.router.current_path(), "/select-history");
  EXPECT_EQ(history_paths(probe.router), (std::vector<std::string>{"/home", "/select-history"}));
}

}  // namespace
}  // namespace scrivly
