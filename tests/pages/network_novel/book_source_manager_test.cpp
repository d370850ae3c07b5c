/*
 * Tests the page that manages saved book sources, which has a mode for choosing or deleting saved
 * ones and a mode for importing new ones from an address. The fixture mounts the shell, stores the
 * given sources in the shared state and only then opens the page, because the mode it starts in
 * depends on what is saved. Tests drive it with keys and check two things apart: the text on the
 * screen and the names left in the shared state. Much of the care goes into which view receives a
 * key, since the input, the confirmation dialog and the help panel each change what the same key
 * does.
 */
#include "pages/network_novel/book_source_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "pages/network_novel/import_book_source.h"
#include "platform/ui/headless.h"
#include "ruvesta/support/book_site_sources.h"
#include "network_pages.h"
#include "support/app_shell_harness.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using testing::ShellProbe;
using testing::TestShell;

// Sources made with the default address differ by name only; passing another address gives two
// sources that share a name and are still distinct.
ruvesta::BookSource source_named(const std::string& name, const std::string& url = "http://127.0.0.1:1") {
  ruvesta::BookSource source = ruvesta::testing::html_source(url);
  source.book_source_name = name;
  return source;
}

class BookSourceManagerTest : public ::testing::Test {
 protected:
  // With nullopt nothing is stored, while an empty vector stores a cache that has no sources; the
  // page must treat both as nothing saved.
  void open(std::optional<std::vector<ruvesta::BookSource>> saved) {
    term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
        .pages = testing::network_pages()}); }, 100, 30);
    term_->settle();
    if (saved) {
      BookSourceCache cache;
      cache.book_sources = *saved;
      probe_.book_sources.set(std::optional<BookSourceCache>(std::move(cache)));
    }
    probe_.router.push("/book-source");
    term_->settle();
  }
  bool shows(const std::string& text) const { return term_->text().find(text) != std::string::npos; }
  // Reads the shared state rather than the screen, and gives an empty list both for a missing
  // cache and for an empty one.
  std::vector<std::string> saved_names() const {
    return probe_.book_sources.read([](const std::optional<BookSourceCache>& c) {
      std::vector<std::string> names;
      if (c) for (const auto& s : c->book_sources) names.push_back(s.book_source_name);
      return names;
    });
  }
  void press(Code code) {
    term_->press(code);
    term_->settle();
  }
  void keys(std::string_view text) {
    for (char c : text) {
      term_->press_char(static_cast<unsigned char>(c));
      term_->settle();
    }
  }
  // Types an address into the input, submits it and waits for the outcome, be it a list or an
  // error. The page must be in import mode with the input not yet active, since the first key is
  // what activates it.
  void submit_address(const std::string& address) {
    keys("s");
    term_->type(address);
    term_->settle();
    press(Code::Named(Code::Kind::Enter));
    // The result of this wait is not checked; a load that never ends shows up in the caller's own
    // expectations. The short run after it lets the outcome be drawn.
    term_->run_until([&] { return !shows("解析中..."); });
    term_->run_for(std::chrono::milliseconds(50));
    term_->settle();
  }

  testing::TempHome home_;
  ShellProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

// The help rows of each mode, in the help panel's order.
TEST(BookSourceManagerHelp, EachModeListsItsRowsInOrder) {
  const KeyShortcutInfo select{{"切换导入书源模式", "Tab"}, {"删除书源", "D"}, {"上下移动", "J / K / ↑ / ↓"}, {"选择书源", "Enter"}};
  const KeyShortcutInfo import{{"切换仅选择模式", "Tab"},
                               {"输入书源地址", "S"},
                               {"选择/取消条目", "空格"},
                               {"确认导入/选择", "Enter"},
                               {"上下移动", "J / K / ↑ / ↓"}};
  // True asks for the rows of select mode, false for those of import mode.
  EXPECT_EQ(book_source_manager_shortcuts(true), select);
  EXPECT_EQ(book_source_manager_shortcuts(false), import);
}

TEST_F(BookSourceManagerTest, OpensInImportModeWithoutSavedSourcesAndInSelectModeWithThem) {
  struct Case {
    std::optional<std::vector<ruvesta::BookSource>> saved;
    bool import_mode;
  };
  const Case cases[] = {{std::nullopt, true}, {std::vector<ruvesta::BookSource>{}, true},
                        {std::vector<ruvesta::BookSource>{source_named("甲")}, false}};
  for (const Case& c : cases) {
    open(c.saved);
    // Only import mode shows the list of sources to import; the list of saved sources is there in
    // both modes.
    EXPECT_EQ(shows("选择要导入的书源 (空格选择, 回车确认)"), c.import_mode);
    EXPECT_TRUE(shows("选择书源 (回车确认)"));
  }
}

TEST_F(BookSourceManagerTest, TabSwitchesModesAndDropsTheImportViewsState) {
  const std::string file = (home_.path() / "one.json").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the page reads it.
  std::ofstream(file) << ruvesta::testing::html_source_json("http://127.0.0.1:1").dump();
  open(std::nullopt);
  submit_address(file);
  ASSERT_TRUE(shows("测试站"));
  ASSERT_TRUE(shows(file));
  press(Code::Named(Code::Kind::Tab));
  EXPECT_FALSE(shows("选择要导入的书源"));
  // Back in import mode, both the parsed list and the typed address are gone.
  press(Code::Named(Code::Kind::Tab));
  EXPECT_TRUE(shows("暂无数据"));
  EXPECT_FALSE(shows(file));
}

TEST_F(BookSourceManagerTest, TypedKeysStayInTheAddressInput) {
  open(std::nullopt);
  keys("s");
  EXPECT_TRUE(probe_.editing.get());
  keys("x");
  EXPECT_TRUE(probe_.editing.get());
  // Among these are keys that act elsewhere, such as q for quitting; while the input is active
  // they are plain text.
  keys("qbg");
  // Tab does not switch modes during typing. The text is neither an http address nor an existing
  // path, so the input shows its message and stays.
  press(Code::Named(Code::Kind::Tab));
  EXPECT_FALSE(term_->exit_requested());
  EXPECT_TRUE(shows("xqbg"));
  EXPECT_TRUE(shows("请输入正确的书源地址"));
  // Once Esc has left the input, Tab switches modes again.
  press(Code::Named(Code::Kind::Esc));
  press(Code::Named(Code::Kind::Tab));
  EXPECT_FALSE(shows("选择要导入的书源"));
}

TEST_F(BookSourceManagerTest, HelpShowsTheModesRowsAndStopsTheListKeys) {
  open(std::vector<ruvesta::BookSource>{source_named("甲"), source_named("乙")});
  keys("i");
  EXPECT_TRUE(shows("切换导入书源模式"));
  // Without the help panel, j would highlight the first source and d would ask to delete it.
  keys("jd");
  EXPECT_FALSE(shows("确认删除该书源吗？"));
  // Tab still works under the open panel, whose rows change to those of the new mode.
  press(Code::Named(Code::Kind::Tab));
  EXPECT_TRUE(shows("切换仅选择模式"));
  EXPECT_TRUE(shows("选择/取消条目"));
}

TEST_F(BookSourceManagerTest, DeletingAfterConfirmingMovesTheHighlightUp) {
  open(std::vector<ruvesta::BookSource>{source_named("甲"), source_named("乙"), source_named("丙")});
  keys("d");
  EXPECT_FALSE(shows("确认删除该书源吗？"));  // nothing highlighted yet
  // The first j only highlights 甲, so three of them reach 丙, the last source.
  keys("jjjd");
  ASSERT_TRUE(shows("确认删除该书源吗？"));
  // A second d closes the dialog without deleting, just as n does below.
  keys("d");
  EXPECT_FALSE(shows("确认删除该书源吗？"));
  keys("d");
  keys("n");
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"甲", "乙", "丙"}));
  keys("d");
  keys("y");
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"甲", "乙"}));
  // No j is sent in between: 乙 goes because the highlight moved up to it when 丙 was deleted.
  keys("dy");
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"甲"}));
  keys("d");
  keys("y");
  EXPECT_TRUE(saved_names().empty());
  EXPECT_TRUE(shows("暂无书源，请先导入书源"));
}

// Keys read from the terminal at once are each handled by what is on screen when they arrive,
// just as when they come one at a time.
TEST_F(BookSourceManagerTest, KeysReadTogetherActAsKeysSentOneAtATime) {
  struct Case {
    const char* keys;
    bool with_sources;
    std::vector<std::string> names_left;
    const char* shown;  // a text on the final screen
  };
  const std::vector<ruvesta::BookSource> three{source_named("甲"), source_named("乙"), source_named("丙")};
  // In the third case jj highlights 乙, dn asks and cancels, j moves to 丙 and dy deletes it,
  // leaving 甲 and 乙. In the fourth the i opens the help panel over the dialog, so the later d and
  // y delete nothing.
  const Case cases[] = {
      {"jdny", true, {"甲", "乙", "丙"}, "选择书源 (回车确认)"},
      {"jdy", true, {"乙", "丙"}, "选择书源 (回车确认)"},
      {"jjdnjdy", true, {"甲", "乙"}, "选择书源 (回车确认)"},
      {"jdidy", true, {"甲", "乙", "丙"}, "删除书源"},  // the help panel hides the dialog
      {"sxq", false, {}, "xq"},                           // once typing, q is text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Indexed by the bool below: 1 is the screen after keys sent together, 0 after keys sent
    // singly.
    std::string screens[2];
    for (const bool together : {true, false}) {
      open(c.with_sources ? std::optional(three) : std::nullopt);
      if (together) {
        // All keys go in before the page settles, while the other branch settles after each one.
        term_->input(c.keys);
      } else {
        keys(c.keys);
      }
      term_->settle();
      EXPECT_EQ(saved_names(), c.names_left) << (together ? "together" : "one at a time");
      EXPECT_TRUE(shows(c.shown)) << term_->text();
      EXPECT_FALSE(shows("确认删除该书源吗？"));
      EXPECT_FALSE(term_->exit_requested());
      screens[together] = term_->text();
    }
    EXPECT_EQ(screens[true], screens[false]);
  }
}

TEST_F(BookSourceManagerTest, MarkedRowsAreImportedReplacingSameNameAndUrl) {
  nlohmann::json sources = nlohmann::json::array();
  for (const char* name : {"甲", "乙", "丙"}) {
    nlohmann::json s = ruvesta::testing::html_source_json("http://127.0.0.1:1");
    s["bookSourceName"] = name;
    sources.push_back(s);
  }
  // This entry has nothing but a name, so it is not a valid source and is left out of the list
  // without failing the other three.
  sources.push_back({{"bookSourceName", "坏"}});
  const std::string file = (home_.path() / "three.json").string();
  std::ofstream(file) << sources.dump();
  // Both saved sources are called 甲, but only the first also shares its address with the 甲 in the
  // file.
  open(std::vector<ruvesta::BookSource>{source_named("甲"), source_named("甲", "http://elsewhere")});
  // With sources saved the page opens in select mode, so import mode has to be switched on first.
  press(Code::Named(Code::Kind::Tab));
  submit_address(file);
  ASSERT_TRUE(shows("丙")) << term_->text();
  EXPECT_FALSE(shows("坏"));
  // The j highlights the first row and the space marks it; two more steps down and a space mark 丙,
  // leaving 乙 unmarked.
  keys("j ");
  EXPECT_TRUE(shows("✔"));
  keys("jj ");
  press(Code::Named(Code::Kind::Enter));
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"甲", "甲", "丙"}));
  // Confirming again adds no duplicates.
  press(Code::Named(Code::Kind::Enter));
  EXPECT_EQ(saved_names(), (std::vector<std::string>{"甲", "甲", "丙"}));
  auto urls = probe_.book_sources.read([](const std::optional<BookSourceCache>& c) {
    std::vector<std::string> out;
    for (const auto& s : c->book_sources) out.push_back(s.book_source_url);
    return out;
  });
  // The matching 甲 was taken out and the imported one added at the end, which moves the 甲 from the
  // other address to the front. Replacing it in place would have kept the order.
  EXPECT_EQ(urls[0], "http://elsewhere");

  // A new list clears the marks: Enter then imports nothing.
  const std::string one = (home_.path() / "one.json").string();
  // The different port gives the new list a text that the old one did not have, which the wait
  // below relies on.
  nlohmann::json single = ruvesta::testing::html_source_json("http://127.0.0.1:2");
  std::ofstream(one) << single.dump();
  keys("s");
  // The input still holds the previous address. The count is generous for a temporary path, and
  // presses on an empty input change nothing.
  for (int i = 0; i < 200; ++i) press(Code::Named(Code::Kind::Backspace));
  term_->type(one);
  press(Code::Named(Code::Kind::Enter));
  term_->run_until([&] { return shows("127.0.0.1:2"); });
  term_->settle();
  EXPECT_FALSE(shows("✔"));
  press(Code::Named(Code::Kind::Enter));
  // Still the three sources from before, so the marks on the old rows did not carry over to the
  // new list.
  EXPECT_EQ(saved_names().size(), 3u);
}

TEST_F(BookSourceManagerTest, AFolderOrAMissingPathEndsInTheErrorDialog) {
  struct Case {
    std::string address;
    std::string shown;
  };
  const Case cases[] = {{home_.path().string(), "解析失败:Some(IO("},
                        {(home_.path() / "missing.json").string(), "解析失败:Some(IO("}};
  for (const Case& c : cases) {
    open(std::nullopt);
    submit_address(c.address);
    EXPECT_TRUE(shows(c.shown)) << c.address << "\n" << term_->text();
    // The error dialog also tells how to leave it.
    EXPECT_TRUE(shows("按q退出"));
  }
}

}  // namespace
}  // namespace scrivly
