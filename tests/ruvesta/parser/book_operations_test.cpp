/*
 * Runs get_book_info and get_chapters against a local test site and checks both the results and
 * the addresses requested. A fetched book page is kept in the parser and shown by temp();
 * get_chapters reads it when the table-of-contents address is not one it fetches, so get_book_info
 * has to run first in that case. The last tests follow values that rules store with @put and read
 * back with @get. Every test has its own fixture object, so its request log starts empty.
 */
#include <gtest/gtest.h>

#include "ruvesta/parser/parser_fixture.h"

namespace scrivly::ruvesta {
namespace {

using Requests = std::vector<std::string>;

class BookOperations : public testing::ParserTest {};

TEST_F(BookOperations, BookDetailsThenTheirTableOfContents) {
  BookSourceParser parser = this->parser();
  EXPECT_FALSE(parser.temp().has_value());
  auto info = run(parser.get_book_info("/book/1"));
  ASSERT_TRUE(info.ok()) << info.error().display();
  // The fields are given by position: author, cover, intro, kind, last chapter, name,
  // table-of-contents address, word count. Two swapped strings would still compile.
  EXPECT_EQ(*info, (BookInfo{"唐家三少", "/cover/1.jpg", "一个少年的故事", "玄幻", "第三章 结局", "斗罗大陆", "/book/1/toc",
                             "300万字"}));
  ASSERT_TRUE(parser.temp().has_value());
  EXPECT_NE(parser.temp()->find("<h1>斗罗大陆</h1>"), std::string::npos);

  auto chapters = run(parser.get_chapters(*info));
  ASSERT_TRUE(chapters.ok()) << chapters.error().display();
  EXPECT_EQ(*chapters, (std::vector<Chapter>{{"第1章", "/chapter/1"}, {"第2章", "/chapter/2"}, {"第3章", "/chapter/3"}}));
  EXPECT_EQ(site.requests(), (Requests{"/book/1", "/book/1/toc"}));
  EXPECT_NE(parser.temp()->find("<h1>斗罗大陆</h1>"), std::string::npos) << "a fetched table of contents is not kept";
}

TEST_F(BookOperations, EachFetchedBookPageReplacesTheKeptOne) {
  BookSourceParser parser = this->parser();
  ASSERT_TRUE(run(parser.get_book_info("/book/1")).ok());
  ASSERT_TRUE(run(parser.get_book_info("/book/2")).ok());
  EXPECT_NE(parser.temp()->find("<h1>短篇</h1>"), std::string::npos);
  // Nothing is expected to listen on port 1, so the connection fails before there is a page to
  // keep.
  EXPECT_FALSE(run(parser.get_book_info("http://127.0.0.1:1/book")).ok());
  EXPECT_NE(parser.temp()->find("<h1>短篇</h1>"), std::string::npos) << "a page that was not fetched keeps the last one";
}

TEST_F(BookOperations, ATocUrlThatIsNotFetchedMeansTheKeptBookPage) {
  BookSourceParser parser = this->parser();
  auto info = run(parser.get_book_info(site.url("/book/2")));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->toc_url, "list.html");
  const std::vector<Chapter> on_the_page = {{"唯一一章", "/chapter/1"}};
  for (const char* toc_url : {"list.html", "", "HTTP://127.0.0.1/toc", "./toc"}) {
    BookInfo changed = *info;
    changed.toc_url = toc_url;
    auto chapters = run(parser.get_chapters(changed));
    ASSERT_TRUE(chapters.ok()) << toc_url;
    EXPECT_EQ(*chapters, on_the_page) << toc_url;
  }
  EXPECT_EQ(site.requests(), Requests{"/book/2"}) << "the book page was not fetched again";

  BookSourceParser copy = parser;
  EXPECT_EQ(run(copy.get_chapters(*info)).value(), on_the_page) << "a copy carries the kept page";
}

TEST_F(BookOperations, WithoutAKeptBookPageTheTableOfContentsFails) {
  BookSourceParser parser = this->parser();
  BookInfo info;
  info.toc_url = "list.html";
  auto failed = run(parser.get_chapters(info));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().display(), "temp is none");
  EXPECT_EQ(failed.error().debug(), "OtherError(temp is none)");

  auto unreachable = run(parser.get_book_info("http://127.0.0.1:1/book"));
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error().kind(), BookSourceErrorKind::Http);
  EXPECT_FALSE(parser.temp().has_value()) << "no page was fetched";
}

TEST_F(BookOperations, AFailingBookRuleStillKeepsThePage) {
  // The page is HTML, so a JSONPath rule cannot parse it and the author fails. The page can still
  // be read afterwards, which means it is stored before the rules run.
  BookSourceParser parser = parser_with([](nlohmann::json& source) { source["ruleBookInfo"]["author"] = "$.author"; });
  auto failed = run(parser.get_book_info("/book/1"));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind(), BookSourceErrorKind::Json);
  ASSERT_TRUE(parser.temp().has_value());
  EXPECT_NE(parser.temp()->find("斗罗大陆"), std::string::npos);
}

TEST_F(BookOperations, ChaptersWhoseRulesFailAreLeftOut) {
  BookSourceParser parser = parser_with([](nlohmann::json& source) {
    source["ruleToc"] = {{"chapterList", "$.data[*]"}, {"chapterName", "$.name"}, {"chapterUrl", "$.url"}};
  });
  BookInfo info;
  // The leading / makes this an address to fetch, so no kept page is needed. The site answers q=x
  // with four entries, the first named "x A"; /book/3 is dropped without failing the others.
  info.toc_url = "/api/search?q=x";
  auto chapters = run(parser.get_chapters(info));
  ASSERT_TRUE(chapters.ok()) << chapters.error().display();
  EXPECT_EQ(*chapters, (std::vector<Chapter>{{"x A", "/book/1"}, {"B", "/book/2"}, {"D", "/book/4"}}))
      << "the third entry has no name";
}

TEST_F(BookOperations, BookRulesRunInFieldOrder) {
  // A rule sees what an earlier one stored, not what a later one will.
  BookSourceParser stored_before = parser_with([](nlohmann::json& source) {
    source["ruleBookInfo"]["name"] = "@put:{early:@css:h1@text}@css:h1@text";
    // The empty {{ }} makes the rule a template, so the stored text is output as it stands; {{ }}
    // itself adds nothing.
    source["ruleBookInfo"]["wordCount"] = "@get:{early}{{ }}";
  });
  auto info = run(stored_before.get_book_info("/book/1"));
  ASSERT_TRUE(info.ok()) << info.error().display();
  EXPECT_EQ(info->word_count, "斗罗大陆");

  BookSourceParser stored_after = parser_with([](nlohmann::json& source) {
    // The author is read before the intro, so late is still unset here although a rule of the same
    // source would store it.
    source["ruleBookInfo"]["author"] = "@get:{late}{{ }}";
    source["ruleBookInfo"]["intro"] = "@put:{late:@css:h1@text}@css:.intro@text";
  });
  auto failed = run(stored_after.get_book_info("/book/1"));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().display(), "the value of key late is not found");
}

TEST_F(BookOperations, StoredValuesLastFromOneOperationToTheNext) {
  BookSourceParser parser = parser_with([](nlohmann::json& source) {
    // Runs once for each of the two books found, so the second href overwrites the first.
    source["ruleSearch"]["name"] = "@put:{bid:@css:a@href}@css:a.title@text";
    source["ruleBookInfo"]["kind"] = "@get:{bid}{{ }}";  // the stored text itself, not a rule
  });
  ASSERT_TRUE(run(parser.search_books("k", 1, 1)).ok());
  auto info = run(parser.get_book_info("/book/1"));
  ASSERT_TRUE(info.ok()) << info.error().display();
  EXPECT_EQ(info->kind, "/book/2") << "the value stored for the last book of the search";
}

}  // namespace
}  // namespace scrivly::ruvesta
