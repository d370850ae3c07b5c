/*
 * Takes a network novel through loading details, chapters and content from a test book site, then
 * through saving its position and reopening it from the cache. Each test gets its own temporary
 * home and site from the fixture, and run() blocks on every asynchronous operation, so the steps
 * happen in written order. Several tests assign the chapter list by hand, which lets them save or
 * fetch content without loading the details first.
 */
#include "novel/network_novel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cache/network_novel_cache.h"
#include "platform/runtime/task.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using ruvesta::testing::BookSite;
using ruvesta::testing::html_source;

class NetworkNovelTest : public ::testing::Test {
 protected:
  template <class T>
  static T run(rt::Awaitable<T> operation) {
    return rt::block_on(std::move(operation));
  }

  // The item's name differs from the 斗罗大陆 that the loaded details give, so a test can tell which
  // of the two a title was taken from.
  NetworkNovel listed_novel(const std::string& book_path = "/book/1") {
    auto parser = ruvesta::BookSourceParser::create(html_source(site.base_url()));
    EXPECT_TRUE(parser.ok());
    ruvesta::BookListItem item{.book_url = book_path, .info = {}};
    item.info.name = "列表里的名字";
    return NetworkNovel::create(std::move(item), std::move(parser).value());
  }

  // Counts exact matches in the site's request log, which shows whether a page was fetched again
  // or served from what the novel already holds.
  std::size_t requests_to(const std::string& path) const {
    std::vector<std::string> all = site.requests();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), path));
  }

  testing::TempHome home;
  BookSite site;
};

TEST_F(NetworkNovelTest, ReadsDetailsChaptersAndContentThenSavesThePosition) {
  NetworkNovel novel = listed_novel();
  ASSERT_TRUE(run(novel.load_book_info()).ok());
  EXPECT_EQ(novel.book_info->name, "斗罗大陆");
  ASSERT_TRUE(run(novel.load_chapters()).ok());
  ASSERT_EQ(novel.get_chapters_names().value().size(), 3u);
  AppResult<std::string> text = run(novel.load_chapter_content());
  ASSERT_TRUE(text.ok()) << text.error().debug();
  EXPECT_EQ(*text, "第一章的正文。");

  // Index 2 of three chapters is 第3章, and the percent is 2 / 3 * 100, about 66.67. The line
  // position of 0.25 has no part in that number.
  ASSERT_TRUE(novel.set_chapter(2).ok());
  novel.line_percent = 0.25;
  AppResult<HistoryItem> item = novel.to_history_item();
  ASSERT_TRUE(item.ok()) << item.error().debug();
  const auto& entry = std::get<NetworkHistoryItem>(*item);
  EXPECT_EQ(entry.current_chapter, "第3章");
  EXPECT_EQ(entry.title, "列表里的名字");
  EXPECT_EQ(entry.book_source, "测试站");
  EXPECT_NEAR(entry.percent, 200.0 / 3.0, 1e-9);

  // to_history_item has also written the cache record, under the book's URL.
  AppResult<NetworkNovelCache> saved = load_network_novel_cache("/book/1");
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved->book_source_url, site.base_url());
  EXPECT_EQ(saved->current_chapter, 2u);

  // The record identifies its source but does not hold it, so the caller passes the candidates in.
  // Details and chapters come back empty and have to be loaded again.
  AppResult<NetworkNovel> reopened = NetworkNovel::from_cache("/book/1", {html_source(site.base_url())});
  ASSERT_TRUE(reopened.ok()) << reopened.error().debug();
  EXPECT_EQ(reopened->current_chapter, 2u);
  EXPECT_DOUBLE_EQ(reopened->line_percent, 0.25);
  EXPECT_EQ(reopened->book.info.name, "列表里的名字");
  EXPECT_FALSE(reopened->book_info.has_value());
  EXPECT_FALSE(reopened->chapters.has_value());
}

TEST_F(NetworkNovelTest, FromCacheFindsTheFirstSourceWithTheSavedNameAndUrl) {
  NetworkNovel novel = listed_novel();
  novel.chapters = std::vector<ruvesta::Chapter>{{"一", "/chapter/1"}};
  ASSERT_TRUE(novel.to_history_item().ok());

  // Each of these two differs from the saved source in one field, so a match on the name alone or
  // the URL alone would find one of them.
  ruvesta::BookSource renamed = html_source(site.base_url());
  renamed.book_source_name = "别的名字";
  ruvesta::BookSource moved = html_source(site.base_url());
  moved.book_source_url = site.base_url() + "/elsewhere";
  AppResult<NetworkNovel> missing = NetworkNovel::from_cache("/book/1", {renamed, moved});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().debug(), "General(book source not found)");

  // search_url takes no part in the match; here it marks which of two equal candidates was picked.
  ruvesta::BookSource first = html_source(site.base_url());
  first.search_url = "/first";
  AppResult<NetworkNovel> found = NetworkNovel::from_cache("/book/1", {renamed, first, html_source(site.base_url())});
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(run(found->parser->lock())->book_source().search_url, "/first");

  EXPECT_FALSE(NetworkNovel::from_cache("/never/saved", {first}).ok());
}

TEST_F(NetworkNovelTest, ChaptersNeedDetailsAndAreFetchedOnce) {
  NetworkNovel novel = listed_novel();
  AppResult<Unit> without = run(novel.load_chapters());
  ASSERT_FALSE(without.ok());
  EXPECT_EQ(without.error().debug(), R"(Warning("book_info is none"))");

  ASSERT_TRUE(run(novel.load_book_info()).ok());
  ASSERT_TRUE(run(novel.load_chapters()).ok());
  // The second load succeeds with the list already held, so the log has one request for the table
  // of contents.
  ASSERT_TRUE(run(novel.load_chapters()).ok());
  EXPECT_EQ(requests_to("/book/1/toc"), 1u);
}

TEST_F(NetworkNovelTest, APositionPastTheChaptersFailsOnContentAndWritesNoRecord) {
  NetworkNovel novel = listed_novel();
  // A list that is present but empty has no index 0: the names succeed with nothing in them, while
  // content and saving fail.
  novel.chapters = std::vector<ruvesta::Chapter>{};
  EXPECT_TRUE(novel.get_chapters_names().value().empty());
  EXPECT_EQ(run(novel.load_chapter_content()).error().debug(), "General(当前章节不存在)");
  EXPECT_FALSE(novel.to_history_item().ok());
  EXPECT_FALSE(load_network_novel_cache("/book/1").ok());

  novel.chapters = std::vector<ruvesta::Chapter>{{"一", "/chapter/1"}};
  // Assigning the field bypasses set_chapter, so index 5 reaches the fetch although the list has
  // one chapter.
  novel.current_chapter = 5;
  EXPECT_EQ(run(novel.load_chapter_content()).error().debug(), "General(当前章节不存在)");
}

TEST_F(NetworkNovelTest, SavingDoesNotWaitForTheEngineLock) {
  NetworkNovel novel = listed_novel();
  novel.chapters = std::vector<ruvesta::Chapter>{{"一", "/chapter/1"}};
  // The guard lives to the end of the test, as it would during a running fetch. A save that waited
  // for this lock would never return.
  auto held = novel.parser->try_lock();
  ASSERT_TRUE(held.ok());
  // The copy shares the parser pointer with the original, so it faces the same held lock.
  NetworkNovel copy = novel;
  EXPECT_TRUE(copy.to_history_item().ok());
  EXPECT_EQ(copy.parser, novel.parser);
}

TEST_F(NetworkNovelTest, AFailedChapterFetchReleasesTheLock) {
  NetworkNovel novel = listed_novel();
  novel.chapters = std::vector<ruvesta::Chapter>{{"坏", "http://127.0.0.1:1/down"}};
  AppResult<std::string> text = run(novel.load_chapter_content());
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().kind(), AppError::Kind::Ruvesta);
  // A lock still held after the error would make this fail.
  EXPECT_TRUE(novel.parser->try_lock().ok());
}

}  // namespace
}  // namespace scrivly
