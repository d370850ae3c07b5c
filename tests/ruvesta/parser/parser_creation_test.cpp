/*
 * Checks what BookSourceParser::create refuses and what copies of a parser share. Unusable
 * settings give an error at creation, before any operation runs. Copies share the rate limiter,
 * but each has its own kept page.
 */
#include <gtest/gtest.h>

#include "ruvesta/parser/parser_fixture.h"

namespace scrivly::ruvesta {
namespace {

class ParserCreation : public testing::ParserTest {};

TEST_F(ParserCreation, SettingsThatCannotBeUsedRefuseTheParser) {
  BookSource bad_header = testing::html_source(site.base_url());
  bad_header.header = "";
  auto refused = BookSourceParser::create(bad_header);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind(), BookSourceErrorKind::Json);

  BookSource bad_limit = testing::html_source(site.base_url());
  // A bucket of 0 tokens could never let a request through; the upper bound in the message is 2^61
  // - 1.
  bad_limit.http_config.rate_limit = RateLimit{0, 1.0};
  refused = BookSourceParser::create(bad_limit);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().debug(), "OtherError(rateLimit maxCount must be from 1 to 2305843009213693951)");
}

TEST_F(ParserCreation, CopiesDrawFromOneBucket) {
  BookSourceParser parser = parser_with([](nlohmann::json& source) {
    // The long fill duration keeps a refill from hiding the spent token: 2 minus 1 leaves 1, seen
    // through the copy.
    source["httpConfig"] = {{"rateLimit", {{"maxCount", 2}, {"fillDuration", 3600}}}};
  });
  const BookSourceParser copy = parser;
  ASSERT_TRUE(run(parser.get_book_info("/book/1")).ok());
  EXPECT_EQ(copy.http_client().rate_limiter()->available_tokens(), 1u);
  EXPECT_EQ(copy.temp(), std::nullopt) << "the copy was taken before the page was kept";
}

}  // namespace
}  // namespace scrivly::ruvesta
