/*
 * Checks how get_content puts a chapter together from one or more pages. The first page gives the
 * last page number; the parser then counts from start up to and including that number, builds each
 * next address with {{index}}, and joins the page texts with two spaces. The tests cover where
 * each value is read from, which end texts are accepted, the limit on pages, and failures between
 * pages. The request log shows which pages were really fetched and in what order.
 */
#include <gtest/gtest.h>

#include "ruvesta/parser/parser_fixture.h"

namespace scrivly::ruvesta {
namespace {

using Requests = std::vector<std::string>;

class Content : public testing::ParserTest {
 protected:
  // Replaces the whole content rule of the default source, which has no next address and so reads
  // one page. The start number is fixed in the source, while the end is a rule read from the page.
  BookSourceParser paged_parser(std::uint64_t start, const std::string& next = "/chapter/paged/{{index}}") {
    return parser_with([&](nlohmann::json& source) {
      source["ruleContent"] = {{"content", "@css:#content@text"}, {"nextContentUrl", next}, {"start", start},
                               {"end", "@css:.last@text"}};
    });
  }
};

TEST_F(Content, OnePageChapter) {
  BookSourceParser parser = this->parser();
  auto text = run(parser.get_content("/chapter/1"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(*text, "第一章的正文。");
}

TEST_F(Content, PagedChapterReadsTheFirstPageThenStartToEnd) {
  BookSourceParser parser = paged_parser(2);
  auto text = run(parser.get_content("/chapter/paged/1"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(*text, "第1页  第2页  第3页  第4页");
  EXPECT_EQ(site.requests(), (Requests{"/chapter/paged/1", "/chapter/paged/2", "/chapter/paged/3", "/chapter/paged/4"}));
}

TEST_F(Content, TheEndComesFromTheFirstPageAndEachNextAddressFromThePageJustRead) {
  // The later pages say their last number is 0, and their content differs from the first page's.
  BookSourceParser parser = paged_parser(2, "/chapter/marked?from={{@css:#content@text}}&i={{index}}&last=0");
  auto text = run(parser.get_content("/chapter/paged/1"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(*text, "第1页  正文  正文  正文");
  EXPECT_EQ(site.requests(), (Requests{"/chapter/paged/1", "/chapter/marked?from=第1页&i=2&last=0",
                                       "/chapter/marked?from=正文&i=3&last=0", "/chapter/marked?from=正文&i=4&last=0"}));
}

TEST_F(Content, AStartAboveTheEndReadsTheFirstPageAlone) {
  // The page's end is 4, below the start of 5, so the loop has no turn. The JSONPath rule would
  // fail on an HTML page if it were run.
  BookSourceParser parser = paged_parser(5, "$.never");
  auto text = run(parser.get_content("/chapter/paged/1"));
  ASSERT_TRUE(text.ok()) << text.error().display() << ": the next-page rule is not evaluated";
  EXPECT_EQ(*text, "第1页");
  EXPECT_EQ(site.requests(), Requests{"/chapter/paged/1"});
}

TEST_F(Content, AnEmptyNextAddressFetchesTheBasePage) {
  // Start and end are both 4, so exactly one more page is asked for.
  BookSourceParser parser = paged_parser(4, "");
  auto text = run(parser.get_content("/chapter/paged/1"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(*text, "第1页  ") << "the home page has no content: an empty part is joined too";
  EXPECT_EQ(site.requests(), (Requests{"/chapter/paged/1", "/"}));
}

TEST_F(Content, TheEndTextMustBeAnUnsignedNumber) {
  struct Case {
    const char* query;  // the page's end text, URL-encoded
    std::string outcome;
  };
  // %2B decodes to a plus sign, so the first case is +7, which is accepted; 7 is below the start
  // of 8, so no second page is fetched. The last number is 2^64, one more than 64 bits can hold.
  const Case cases[] = {
      {"%2B7", "ok"},
      {"7a", "ParseError(ParseIntError { kind: InvalidDigit })"},
      {"-1", "ParseError(ParseIntError { kind: InvalidDigit })"},
      {"%2B", "ParseError(ParseIntError { kind: InvalidDigit })"},
      {"", "ParseError(ParseIntError { kind: Empty })"},
      {"18446744073709551616", "ParseError(ParseIntError { kind: PosOverflow })"},
  };
  for (const Case& c : cases) {
    BookSourceParser parser = paged_parser(8);
    auto text = run(parser.get_content(std::string("/chapter/marked?last=") + c.query));
    EXPECT_EQ(text ? "ok" : text.error().debug(), c.outcome) << c.query;
  }
  BookSourceParser parser = paged_parser(8);
  EXPECT_EQ(run(parser.get_content("/chapter/marked?last=")).error().display(), "cannot parse integer from empty string");
}

TEST_F(Content, PagingStopsAtAThousandPagesWhateverThePageSays) {
  // The first page counts towards the limit: one page plus indexes 0 to 998 makes 1000, far below
  // the end number the page gives.
  BookSourceParser parser = paged_parser(0, "/chapter/endless/{{index}}");
  auto text = run(parser.get_content("/chapter/endless/first"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(site.requests().size(), kMaxContentPages);
  EXPECT_EQ(site.requests().back(), "/chapter/endless/998");
  EXPECT_TRUE(text->ends_with("  997  998")) << text->substr(text->size() - 20);
}

TEST_F(Content, PageNumbersEndAtTheLargestOneWithoutWrapping) {
  // The start is 2^64 - 3 and the page's end is 2^64 - 1, which leaves three indexes. A loop that
  // adds one and then compares would wrap to 0 after the last of them and go on fetching.
  BookSourceParser parser = paged_parser(18446744073709551613u, "/chapter/endless/{{index}}");
  auto text = run(parser.get_content("/chapter/endless/first"));
  ASSERT_TRUE(text.ok()) << text.error().display();
  EXPECT_EQ(*text, "first  18446744073709551613  18446744073709551614  18446744073709551615");
}

TEST_F(Content, AFailureOnTheWayEndsTheChapter) {
  // The first page is read well, then the second address redirects to a file: URL and fails. The
  // text already read is not returned.
  BookSourceParser parser = paged_parser(2, "/to-file{{ }}");  // a template, so the address is taken as written
  auto text = run(parser.get_content("/chapter/paged/1"));
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().kind(), BookSourceErrorKind::Http);
}

}  // namespace
}  // namespace scrivly::ruvesta
