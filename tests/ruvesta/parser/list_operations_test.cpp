/*
 * Tests the operations that give lists: search_books, get_explore_items and explore_books. An
 * address is first built from a template or a rule, then fetched, then a list rule cuts the page
 * into elements and the field rules read each one. An element whose rules fail is left out, while
 * a failing address, request or list rule fails the whole operation. Most checks compare the
 * request log, which the site writes with query values decoded and parameters sorted by name.
 */
#include <gtest/gtest.h>

#include "ruvesta/parser/parser_fixture.h"

namespace scrivly::ruvesta {
namespace {

using Requests = std::vector<std::string>;

class ListOperations : public testing::ParserTest {};

TEST_F(ListOperations, SearchFillsTheTemplateAndReadsEachBook) {
  BookSourceParser parser = this->parser();
  auto books = run(parser.search_books("斗罗", 2, 20));
  ASSERT_TRUE(books.ok()) << books.error().display();
  // The source maps the intro to the page text "p/n", so 2/20 proves that the page and page size
  // reached the site. Fields without a search rule stay empty.
  const std::vector<BookListItem> expected = {
      {"/book/1", BookInfo{"作者1", "", "2/20", "", "", "斗罗 1", "", ""}},
      {"/book/2", BookInfo{"作者2", "", "2/20", "", "", "斗罗 2", "", ""}},
  };
  EXPECT_EQ(*books, expected);
  EXPECT_EQ(site.requests(), Requests{"/search?n=20&p=2&q=斗罗"}) << "the keyword goes in unchanged";
}

TEST_F(ListOperations, EachOperationFillsItsOwnVariablesOnly) {
  // A template name that is no variable is a rule over the empty content: the empty text.
  const std::string all = "k={{key}}&p={{page}}&n={{page_size}}&i={{index}}";
  BookSourceParser parser = parser_with([&all](nlohmann::json& source) { source["searchUrl"] = "/search?" + all; });
  // 4294967295 is the largest 32-bit unsigned value; it must not be printed as a negative number.
  ASSERT_TRUE(run(parser.search_books("斗 罗", 4294967295u, 0)).ok());
  ASSERT_TRUE(run(parser.explore_books("/category/dushi/{{page}}?" + all, 7, 30)).ok());
  EXPECT_EQ(site.requests(), (Requests{"/search?i=&k=斗 罗&n=0&p=4294967295", "/category/dushi/7?i=&k=&n=30&p=7"}));
}

TEST_F(ListOperations, AnAddressWithoutATemplateIsARuleOverTheEmptyContent) {
  // Without {{ }} the text is not used as an address but evaluated as a rule. A fixed address
  // therefore needs at least an empty {{ }} to be taken literally.
  BookSourceParser parser = parser_with([](nlohmann::json& source) { source["searchUrl"] = "/search?q=x"; });
  ASSERT_TRUE(run(parser.search_books("k", 1, 1)).ok());
  ASSERT_TRUE(run(parser.explore_books("/category/dushi/1", 1, 1)).ok());
  EXPECT_EQ(site.requests(), (Requests{"/", "/"})) << "the rules give the empty text: the base followed by /";
}

TEST_F(ListOperations, PagesAreReadAsUtf8WithInvalidBytesReplaced) {
  BookSourceParser parser = this->parser();
  // The key goes into the address unescaped, the site decodes it to raw bytes and echoes them in
  // the page. %FF is never valid UTF-8, and %E6%96 is a three-byte character cut short, which
  // becomes one replacement character rather than two; with %97 added it is 斗.
  for (const auto& [key, name] : {std::pair<std::string, std::string>{"%FF", "\uFFFD 1"}, {"%E6%96", "\uFFFD 1"},
                                  {"%E6%96%97", "斗 1"}}) {
    auto books = run(parser.search_books(key, 1, 1));
    ASSERT_TRUE(books.ok()) << key;
    ASSERT_FALSE(books->empty()) << key;
    EXPECT_EQ(books->front().info.name, name) << key;
  }
}

TEST_F(ListOperations, SearchLeavesOutTheElementsWhoseRulesFail) {
  // The edit swaps the whole source, so the HTML search rules do not apply to the JSON answer.
  BookSourceParser parser = parser_with([this](nlohmann::json& source) { source = testing::json_source_json(site.base_url()); });
  auto books = run(parser.search_books("k", 1, 10));
  ASSERT_TRUE(books.ok()) << books.error().display();
  std::vector<std::string> names;
  for (const BookListItem& book : *books) names.push_back(book.info.name + "@" + book.book_url);
  EXPECT_EQ(names, (std::vector<std::string>{"k A@/book/1", "B@/book/2", "D@/book/4"}));
}

TEST_F(ListOperations, SearchFetchesEveryAddressAndReadsTheLastPage) {
  BookSourceParser parser = parser_with([](nlohmann::json& source) {
    // One {{key}} makes the whole text a template, so /book/2 is fetched as written too. The two
    // books can only come from the second page, since /book/2 has no div.book.
    source["searchUrl"] = "/book/2,/search?q={{key}}&p=1&n=1";
  });
  auto books = run(parser.search_books("x", 0, 0));
  ASSERT_TRUE(books.ok());
  EXPECT_EQ(books->size(), 2u);
  EXPECT_EQ(site.requests(), (Requests{"/book/2", "/search?n=1&p=1&q=x"}));

  // The log belongs to the site, not to the parser, so the first search would otherwise show up in
  // the next check.
  site.clear_requests();
  BookSourceParser trailing = parser_with([](nlohmann::json& source) { source["searchUrl"] = "/search?q={{key}},"; });
  books = run(trailing.search_books("x", 0, 0));
  ASSERT_TRUE(books.ok());
  EXPECT_EQ(site.requests(), (Requests{"/search?q=x", "/"})) << "the empty address is the base followed by /";
  ASSERT_EQ(books->size(), 1u) << "a list rule that matches nothing gives one empty element";
  EXPECT_EQ((*books)[0], BookListItem{});
}

TEST_F(ListOperations, SearchStopsAtTheFirstFailure) {
  BookSourceParser parser = parser_with([](nlohmann::json& source) { source["searchUrl"] = "$.address"; });
  auto failed = run(parser.search_books("x", 1, 1));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind(), BookSourceErrorKind::Json) << "a JSONPath address over the empty content";

  // The second of three addresses fails, so /book/1 must not appear in the log checked at the end.
  BookSourceParser refused = parser_with([](nlohmann::json& source) { source["searchUrl"] = "/search?q={{key}},/to-file,/book/1"; });
  failed = run(refused.search_books("x", 1, 1));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind(), BookSourceErrorKind::Http);

  BookSourceParser bad_list = parser_with([](nlohmann::json& source) { source["ruleSearch"]["bookList"] = "$.data"; });
  failed = run(bad_list.search_books("x", 1, 1));
  ASSERT_FALSE(failed.ok()) << "a list rule that fails fails the search";
  EXPECT_EQ(failed.error().kind(), BookSourceErrorKind::Json);
  // One log for all three parsers: the first adds nothing because its address rule fails, the
  // second stops after /to-file, and the third fails only once its page is there.
  EXPECT_EQ(site.requests(), (Requests{"/search?q=x", "/to-file", "/search?n=1&p=1&q=x"}));
}

TEST_F(ListOperations, CategoriesFoundOnTheSiteLeadToTheirBooks) {
  BookSourceParser parser = this->parser();
  auto categories = run(parser.get_explore_items());
  ASSERT_TRUE(categories.ok()) << categories.error().display();
  EXPECT_EQ(*categories, (std::vector<ExploreItem>{{"玄幻", "/category/xuanhuan/{{page}}"}, {"都市", "/category/dushi/{{page}}"}}));
  // The link was read from the home page with {{page}} still in it; explore_books fills it in,
  // giving /category/xuanhuan/3.
  auto books = run(parser.explore_books((*categories)[0].url, 3, 10));
  ASSERT_TRUE(books.ok()) << books.error().display();
  EXPECT_EQ(*books, (std::vector<BookListItem>{{"/book/1", BookInfo{"某人", "", "", "", "", "xuanhuan 第3页", "", ""}}}));
  EXPECT_EQ(site.requests(), (Requests{"/", "/category/xuanhuan/3"}));
}

TEST_F(ListOperations, CategoriesListedInTheSourceAreReadWithoutARequest) {
  struct Case {
    std::optional<std::string> explore_url;
    std::vector<ExploreItem> expected;
    std::string error;  // display text of the Json error, or empty
  };
  // An item may be an object or a two-element array in the order title, url. Columns count from 1:
  // in [{"title": "t"}] the closing brace, where the missing url is noticed, is character 15, and
  // in "[] x" the x is character 4.
  const std::vector<Case> cases = {
      {std::nullopt, {}, ""},
      {R"( [{"title": "玄幻", "url": "/c/1"}, ["都市", "/c/2"]] )", {{"玄幻", "/c/1"}, {"都市", "/c/2"}}, ""},
      {"[]", {}, ""},
      {"", {}, "EOF while parsing a value at line 1 column 0"},
      {R"([{"title": "t"}])", {}, "missing field `url` at line 1 column 15"},
      {R"({"title": "t", "url": "u"})", {}, "invalid type: map, expected a sequence at line 1 column 0"},
      {R"([] x)", {}, "trailing characters at line 1 column 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explore_url.value_or("<none>"));
    BookSourceParser parser = parser_with([&c](nlohmann::json& source) {
      // The default source finds its categories with CSS rules on the home page. Here the item
      // rule is removed, and the text of exploreUrl is read as the JSON list itself.
      source.erase("ruleExploreItem");
      if (c.explore_url) {
        source["exploreUrl"] = *c.explore_url;
      } else {
        source.erase("exploreUrl");
      }
    });
    auto categories = run(parser.get_explore_items());
    if (c.error.empty()) {
      ASSERT_TRUE(categories.ok()) << categories.error().display();
      EXPECT_EQ(*categories, c.expected);
    } else {
      ASSERT_FALSE(categories.ok());
      EXPECT_EQ(categories.error().kind(), BookSourceErrorKind::Json);
      EXPECT_EQ(categories.error().display(), c.error);
    }
  }
  EXPECT_TRUE(site.requests().empty());
}

TEST_F(ListOperations, ExploreWithoutItsRuleFailsBeforeAnyRequest) {
  // A null record counts as no rule at all, so the source itself still loads and only
  // explore_books fails.
  BookSourceParser parser = parser_with([](nlohmann::json& source) { source["ruleExplore"] = nullptr; });
  auto failed = run(parser.explore_books("/category/xuanhuan/{{page}}", 1, 1));
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().debug(), "OtherError(explore rule is none)");
  EXPECT_TRUE(site.requests().empty());
}

}  // namespace
}  // namespace scrivly::ruvesta
