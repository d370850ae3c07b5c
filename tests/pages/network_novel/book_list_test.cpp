/*
 * Tests choosing a book from a source: the page arithmetic and title texts as plain functions,
 * then the page itself, driven by keys in a headless terminal against a local book site. The site
 * records its requests, which lets a test prove that a key fetched nothing, where an unchanged
 * screen would not be enough. Browsing by category and searching share the list and the paging
 * keys, so several tests move to a later page first to make a reset to page one visible. Fetches
 * finish some time after the key, hence the waits between steps.
 */
#include "pages/network_novel/select_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app_base/navigation/book_detail_state.h"
#include "network_pages.h"
#include "pages/network_novel/find_book.h"
#include "platform/ui/headless.h"
#include "ruvesta/parser/book_source_parser.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"
#include "support/app_shell_harness.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using ruvesta::testing::BookSite;
using testing::ShellProbe;
using testing::TestShell;

TEST(FindBookTitles, PagingAndCounters) {
  EXPECT_EQ(next_page(1), 2u);
  // The counter stays at the largest value instead of wrapping round to page 0.
  EXPECT_EQ(next_page(std::numeric_limits<std::uint32_t>::max()), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(previous_page(1), 1u);
  EXPECT_EQ(previous_page(3), 2u);
  struct Case {
    std::uint32_t page;
    std::optional<std::size_t> highlighted;
    std::size_t count;
    const char* title;
  };
  // The highlight counts from zero and the title from one, so index 2 of 20 reads 3/20. With no
  // highlight the title shows 1, as in 1/4, and with no books the page number is left out.
  const Case cases[] = {{1, std::nullopt, 0, "暂无书籍"}, {2, 2, 20, "第 2 页, 3/20"}, {7, std::nullopt, 4, "第 7 页, 1/4"}};
  for (const Case& c : cases) EXPECT_EQ(find_book_bottom_title(c.page, c.highlighted, c.count), c.title);
  EXPECT_EQ(find_book_top_title(std::nullopt), "选择书籍");
  EXPECT_EQ(find_book_top_title(ruvesta::ExploreItem{"都市", "/x"}), "选择书籍 (都市)");
}

class BookListTest : public ::testing::Test {
 protected:
  // Returns once the first page of books is listed. The bottom title has a page number only when
  // there are books, so tests whose source lists none mount the shell themselves.
  void open(ruvesta::BookSource source) {
    term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
        .pages = testing::network_pages()}); }, 100, 40);
    term_->settle();
    probe_.router.push_with_state("/select-books", std::move(source));
    wait_for("第 1 页");
  }
  bool shows(const std::string& text) const { return term_->text().find(text) != std::string::npos; }
  void wait_for(const std::string& text) {
    // A timeout is recorded with the screen it ended on, and the test goes on.
    EXPECT_TRUE(term_->run_until([&] { return shows(text); })) << "waiting for " << text << "\n" << term_->text();
  }
  // Sends one byte per key press and settles after each, so it suits ASCII keys only; Chinese text
  // goes through the terminal's type instead.
  void keys(std::string_view text) {
    for (char c : text) {
      term_->press_char(static_cast<unsigned char>(c));
      term_->settle();
    }
  }
  void press(Code code) {
    term_->press(code);
    term_->settle();
  }
  std::size_t requests_starting(const std::string& prefix) const {
    std::size_t n = 0;
    // Looking for the prefix at position 0 alone tests the start of the request, and the resulting
    // bool adds 0 or 1.
    for (const std::string& r : site_.requests()) n += r.rfind(prefix, 0) == 0;
    return n;
  }

  testing::TempHome home_;
  BookSite site_;
  ShellProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(BookListTest, BrowsesTheFirstCategoryAndPagesWithoutGoingBelowOne) {
  open(ruvesta::testing::html_source(site_.base_url()));
  EXPECT_TRUE(shows("选择书籍 (玄幻)"));
  EXPECT_TRUE(shows("xuanhuan 第1页"));
  EXPECT_TRUE(shows("第 1 页, 1/1"));
  // Opening the page has already fetched a category, so the log is emptied to count only what the
  // keys cause.
  site_.clear_requests();
  keys("h");
  // A request would go out in the background; without this pause the count of zero could be read
  // too early.
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_EQ(requests_starting("/category/"), 0u);
  // Moving the highlight must not fetch either.
  keys("jk");
  term_->run_for(std::chrono::milliseconds(50));
  EXPECT_EQ(requests_starting("/category/"), 0u);
  press(Code::Named(Code::Kind::Right));
  wait_for("xuanhuan 第2页");
  EXPECT_TRUE(shows("第 2 页, 1/1"));
  keys("L");  // upper case does not page
  term_->run_for(std::chrono::milliseconds(50));
  // The one request is the one made by the Right key above.
  EXPECT_EQ(requests_starting("/category/"), 1u);
}

// The line of the box edge that holds `title`: as many "─" before the title as after it, give or
// take one.
void expect_centred_on_its_edge(const std::string& screen, const std::string& title) {
  std::istringstream rows(screen);
  std::string row;
  while (std::getline(rows, row)) {
    // Positions are byte offsets, which is enough here because the row is only split around the
    // title and never measured in columns.
    const std::size_t at = row.find(title);
    if (at == std::string::npos) continue;
    auto dashes = [](std::string_view part) {
      std::size_t n = 0;
      // Moving on by one byte lands inside the three-byte dash, but UTF-8 continuation bytes
      // cannot start a match, so each dash counts once.
      for (std::size_t i = part.find("─"); i != std::string_view::npos; i = part.find("─", i + 1)) ++n;
      return n;
    };
    const std::string_view line(row);
    const std::size_t before = dashes(line.substr(0, at)), after = dashes(line.substr(at + title.size()));
    // The counts are unsigned, so the smaller is taken from the larger; a plain difference could
    // wrap round.
    EXPECT_LE(std::max(before, after) - std::min(before, after), 1u) << title << " in\n" << row;
    // Without this, a row holding the title but no dashes would pass as balanced, 0 against 0.
    EXPECT_GT(before, 10u) << title << " in\n" << row;
    return;
  }
  ADD_FAILURE() << title << " not on the screen:\n" << screen;
}

TEST_F(BookListTest, TheListsTopAndBottomTitlesAreCentred) {
  open(ruvesta::testing::html_source(site_.base_url()));
  expect_centred_on_its_edge(term_->text(), "选择书籍 (玄幻)");
  expect_centred_on_its_edge(term_->text(), "第 1 页, 1/1");
}

TEST_F(BookListTest, TheCategoryPopupPicksAnotherCategoryFromPageOne) {
  open(ruvesta::testing::html_source(site_.base_url()));
  // Page 3 is reached first so that the new category's start at page 1 is a real change.
  keys("ll");
  wait_for("第 3 页");
  press(Code::Named(Code::Kind::Tab));
  EXPECT_TRUE(shows("选择分类"));
  keys("i");
  EXPECT_TRUE(shows("切换分类弹窗"));
  // The second press closes the help panel again, so that the following keys reach the category
  // popup.
  keys("i");
  keys("j");
  press(Code::Named(Code::Kind::Enter));
  wait_for("dushi 第1页");
  EXPECT_TRUE(shows("选择书籍 (都市)"));
  EXPECT_FALSE(shows("选择分类"));
}

TEST_F(BookListTest, ASearchStartsAtPageOneAndEscGoesBackToBrowsing) {
  open(ruvesta::testing::html_source(site_.base_url()));
  keys("l");
  wait_for("第 2 页");
  keys("s");
  term_->type("斗罗");
  press(Code::Named(Code::Kind::Enter));
  wait_for("斗罗 2");
  // The search starts its own count at page 1 although browsing stood at page 2.
  EXPECT_TRUE(shows("第 1 页, 1/2"));
  EXPECT_TRUE(shows("1/20"));  // the page and page size reach the search address
  keys("l");
  wait_for("2/20");
  // Esc in the reopened input ends the search, and the category's books come back in place of the
  // results.
  keys("s");
  press(Code::Named(Code::Kind::Esc));
  wait_for("xuanhuan 第2页");
}

TEST_F(BookListTest, EnterOpensTheDetailPageWithTheBookAndAParserCopy) {
  open(ruvesta::testing::html_source(site_.base_url()));
  press(Code::Named(Code::Kind::Enter));
  term_->settle();
  auto state = probe_.router.state<BookDetailState>();
  ASSERT_TRUE(state);
  // If the state held the history alternative, std::get would throw and fail the test.
  const auto& search = std::get<book_detail::FromSearch>(*state);
  EXPECT_EQ(search.book.book_url, "/book/1");
  ASSERT_TRUE(search.parser);
  EXPECT_EQ(search.parser->book_source().book_source_name, "测试站");
}

// The source keeps its categories but loses the rule for reading their books, so browsing fails
// before there is a list to show.
TEST_F(BookListTest, ASourceWithoutBrowseRuleShowsTheDebugError) {
  nlohmann::json source = ruvesta::testing::html_source_json(site_.base_url());
  source.erase("ruleExplore");
  term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
      .pages = testing::network_pages()}); }, 140, 40);
  term_->settle();
  probe_.router.push_with_state("/select-books", ruvesta::testing::to_source(source));
  wait_for("Some(Ruvesta(OtherError(\"explore rule is none\")))");
  EXPECT_TRUE(shows("暂无书籍"));
  EXPECT_FALSE(shows("名称："));
}

TEST_F(BookListTest, ASourceWithoutCategoriesMakesNoRequestAndStillSearches) {
  nlohmann::json source = ruvesta::testing::html_source_json(site_.base_url());
  source.erase("exploreUrl");
  term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
      .pages = testing::network_pages()}); }, 100, 40);
  term_->settle();
  probe_.router.push_with_state("/select-books", ruvesta::testing::to_source(source));
  // Time for a stray request to arrive before the log is checked to be empty.
  term_->run_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(site_.requests().empty());
  EXPECT_TRUE(shows("选择书籍"));
  press(Code::Named(Code::Kind::Tab));
  EXPECT_TRUE(shows("暂无分类"));
  // Closes the popup, so that the search key goes to the book list.
  press(Code::Named(Code::Kind::Tab));
  keys("s");
  term_->type("x");
  press(Code::Named(Code::Kind::Enter));
  wait_for("x 1");
}

// The help rows: the page's Tab, then the book list's keys, its page turns and its search.
TEST(SelectBooksHelp, ThePagesAndTheBookListsRowsInOrder) {
  const KeyShortcutInfo expected{{"切换分类弹窗", "Tab"}, {"上下移动", "J / K / ↑ / ↓"}, {"选择/进入", "Enter"},
                                 {"上一页", "H / ←"},     {"下一页", "L / →"},           {"搜索书籍", "S"}};
  EXPECT_EQ(select_books_shortcuts(), expected);
}

}  // namespace
}  // namespace scrivly
