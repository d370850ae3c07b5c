/*
 * Tests the book detail page at two levels: the line builders are called directly with and without
 * book data, and the whole page runs in a headless terminal against a local book site. The fixture
 * mounts the shell first and then pushes the detail route with a state telling where the book
 * comes from, either a search result carrying its parser or a history entry carrying just an
 * address. Loading is asynchronous, so a test first waits for a text on the screen, then looks at
 * the rest, sends keys and reads the router through the shared probe.
 */
#include "pages/network_novel/book_detail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/headless.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"
#include "network_pages.h"
#include "support/app_shell_harness.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using Code = term::KeyCode;
using ruvesta::testing::BookSite;
using testing::ShellProbe;
using testing::TestShell;

TEST(BookDetailLines, NineLinesWithEmptyValuesBeforeTheDetailsArrive) {
  const ThemeConfig theme = default_theme();
  widgets::Text empty = book_detail_lines(std::nullopt, theme);
  ASSERT_EQ(empty.lines.size(), 9u);
  const char* labels[] = {"名称：", "作者：", "类型：", "字数：", "最新章节："};
  for (std::size_t i = 0; i < 5; ++i) {
    const widgets::Line& line = empty.lines[i * 2];
    ASSERT_EQ(line.spans.size(), 2u);
    EXPECT_EQ(line.spans[0].content, labels[i]);
    EXPECT_EQ(line.spans[0].style, theme.detailInfo);
    EXPECT_EQ(line.spans[1].content, "");
    EXPECT_EQ(line.spans[1].style, theme.basic.text);
  }
  ruvesta::BookInfo info;
  info.name = "书\x1b[31m名";  // a control character from the web is not drawn as such
  info.intro = "简介正文";
  widgets::Text filled = book_detail_lines(info, theme);
  // Only the absence of the escape byte is required; what is drawn in its place is left open.
  EXPECT_EQ(filled.lines[0].spans[1].content.find('\x1b'), std::string::npos);
  widgets::Text intro = book_intro_lines(info, theme);
  ASSERT_EQ(intro.lines.size(), 2u);
  EXPECT_EQ(intro.lines[1].spans[0].content, "简介正文");
}

class BookDetailTest : public ::testing::Test {
 protected:
  void open(BookDetailState state, std::uint16_t width = 80, std::uint16_t height = 30) {
    term_.emplace([this] { return ui::component<TestShell>({.probe = &probe_,
        .pages = testing::network_pages()}); }, width, height);
    term_->settle();
    probe_.router.push_with_state("/book-detail", std::move(state));
    term_->settle();
  }
  bool shows(const std::string& text) const { return term_->text().find(text) != std::string::npos; }
  bool wait_for(const std::string& text) {
    return term_->run_until([&] { return shows(text); });
  }
  // The list item carries no book info, so a name or author seen on the screen must have been
  // fetched from the site.
  book_detail::FromSearch from_search(const std::string& url) {
    auto parser = ruvesta::BookSourceParser::create(ruvesta::testing::html_source(site_.base_url()));
    return book_detail::FromSearch{ruvesta::BookListItem{.book_url = url, .info = {}},
                                   std::make_shared<const ruvesta::BookSourceParser>(std::move(parser).value())};
  }

  // Members are destroyed in reverse order, so the terminal, whose root lambda points at the
  // probe, goes before the probe, the site and the temporary home.
  testing::TempHome home_;
  BookSite site_;
  ShellProbe probe_;
  std::optional<ui::HeadlessTerminal> term_;
};

TEST_F(BookDetailTest, ShowsTheFetchedFieldsAndOpensTheReadingPageOnLowerCaseL) {
  open(from_search("/book/1"));
  ASSERT_TRUE(wait_for("名称：斗罗大陆"));
  for (const char* text : {"小说详情", "作者：唐家三少", "类型：玄幻", "字数：300万字", "最新章节：第三章 结局",
                           "简介：", "一个少年的故事"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_FALSE(shows("║"));  // everything fits: no scrollbar
  // The upper-case key comes first because it must leave the path unchanged. The lower-case key is
  // then sent with Control held, and it still opens the reading page.
  term_->press_char('L');
  term_->settle();
  EXPECT_EQ(probe_.router.current_path(), "/book-detail");
  term_->press_char('l', term::KeyModifiers::CONTROL);
  term_->settle();
  EXPECT_EQ(probe_.router.current_path(), "/network-novel");
  auto novel = probe_.router.state<NetworkNovel>();
  ASSERT_TRUE(novel);
  EXPECT_EQ(novel->book_info->name, "斗罗大陆");
  // The detail page hands over the book without a chapter list.
  EXPECT_FALSE(novel->chapters.has_value());
}

TEST_F(BookDetailTest, AFailedLoadShowsTheDebugErrorAndEnterDoesNothing) {
  // Creating the parser already succeeds for an unreachable address; the failure comes when the
  // page fetches the book.
  auto down = ruvesta::BookSourceParser::create(ruvesta::testing::html_source("http://127.0.0.1:1"));
  open(book_detail::FromSearch{ruvesta::BookListItem{.book_url = "/book/1", .info = {}},
                               std::make_shared<const ruvesta::BookSourceParser>(std::move(down).value())},
       120, 30);
  // The match needs one unbroken run of text, so this test uses 120 columns to give the long error
  // room on its row.
  ASSERT_TRUE(wait_for("Some(Ruvesta(Http("));
  term_->press(Code::Named(Code::Kind::Enter));
  term_->settle();
  EXPECT_EQ(probe_.router.current_path(), "/book-detail");
}

TEST_F(BookDetailTest, FromHistoryNeedsTheSourceStillSaved) {
  open(book_detail::FromHistory{"/book/1"}, 120, 30);
  ASSERT_TRUE(wait_for("Some(General(没有书源缓存))"));
  NetworkNovel novel = NetworkNovel::create(ruvesta::BookListItem{.book_url = "/book/1", .info = {}},
                                            std::move(ruvesta::BookSourceParser::create(
                                                          ruvesta::testing::html_source(site_.base_url())))
                                                .value());
  novel.chapters = std::vector<ruvesta::Chapter>{{"一", "/chapter/1"}};
  ASSERT_TRUE(novel.to_history_item().ok());
  // A cache that exists but holds no sources gives a different error from having no cache at all,
  // which was the case above.
  probe_.book_sources.set(std::optional<BookSourceCache>(BookSourceCache{}));
  // Going back first makes the second push open the page anew, so that it looks the source up
  // again.
  probe_.router.back();
  term_->settle();
  probe_.router.push_with_state("/book-detail", BookDetailState(book_detail::FromHistory{"/book/1"}));
  ASSERT_TRUE(wait_for("Some(General(book source not found))"));
}

TEST_F(BookDetailTest, ContentTallerThanThePageBringsTheDoubleLineScrollbar) {
  // The same book fits into 80 by 30 without a scrollbar; 24 by 10 is too small for it.
  open(from_search("/book/1"), 24, 10);
  ASSERT_TRUE(wait_for("斗罗大陆"));
  EXPECT_TRUE(shows("▲")) << term_->text();
  EXPECT_TRUE(shows("▼"));
  EXPECT_TRUE(shows("║"));
}

}  // namespace
}  // namespace scrivly
