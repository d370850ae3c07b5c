/*
 * Checks how list items and explore entries are written to and read from JSON. A BookListItem
 * holds a BookInfo, yet both share one flat object, so reading has to collect keys for the two
 * from the same level.
 */
#include <gtest/gtest.h>

#include "platform/json/json.h"
#include "ruvesta/book/book_list_item.h"
#include "ruvesta/book/explore_item.h"

namespace scrivly::ruvesta {
namespace {

// BookInfo is filled by position, and the name comes sixth, after the last chapter.
const BookListItem kItem{"/book/1", BookInfo{"作者", "/c.jpg", "简介", "玄幻", "第十章", "书名", "/toc/1", "10万"}};

TEST(BookListItem, IsOneFlatObjectWithBookUrlFirst) {
  EXPECT_EQ(json::to_text(kItem, json::Layout::Compact).value(),
            R"({"book_url":"/book/1","author":"作者","cover_url":"/c.jpg","intro":"简介","kind":"玄幻",)"
            R"("last_chapter":"第十章","name":"书名","toc_url":"/toc/1","word_count":"10万"})");
}

TEST(BookListItem, ReadsBackInAnyKeyOrderWithAllNineKeysRequired) {
  const std::string shuffled =
      R"({"word_count":"10万","name":"书名","toc_url":"/toc/1","book_url":"/book/1","author":"作者",)"
      R"("last_chapter":"第十章","kind":"玄幻","intro":"简介","cover_url":"/c.jpg"})";
  EXPECT_EQ(json::from_text<BookListItem>(shuffled).value(), kItem);
  EXPECT_EQ(json::from_value<BookListItem>(nlohmann::json::parse(shuffled)).value(), kItem);
  EXPECT_EQ(json::from_text<BookListItem>(json::to_text(kItem).value()).value(), kItem);

  // One key of the nested BookInfo and one of the item itself are removed in turn, as either part
  // must report its own missing key.
  nlohmann::json without_kind = nlohmann::json::parse(shuffled);
  without_kind.erase("kind");
  EXPECT_EQ(json::from_value<BookListItem>(without_kind).error().message(), "missing field `kind`");
  nlohmann::json without_url = nlohmann::json::parse(shuffled);
  without_url.erase("book_url");
  EXPECT_EQ(json::from_value<BookListItem>(without_url).error().message(), "missing field `book_url`");
}

TEST(ExploreItem, ListsReadFromObjectsOrPairs) {
  auto items = json::from_text<std::vector<ExploreItem>>(R"( [{"title": "玄幻", "url": "/c/1"}, ["都市", "/c/2"]] )");
  ASSERT_TRUE(items.ok()) << items.error().display();
  EXPECT_EQ(*items, (std::vector<ExploreItem>{{"玄幻", "/c/1"}, {"都市", "/c/2"}}));
  // The missing key is noticed at the closing brace, which is column 15 of this text.
  EXPECT_EQ(json::from_text<std::vector<ExploreItem>>(R"([{"title": "t"}])").error().display(),
            "missing field `url` at line 1 column 15");
  EXPECT_EQ(json::from_text<std::vector<ExploreItem>>(R"([["t"]])").error().message(),
            "invalid length 1, expected struct ExploreItem with 2 elements");
}

}  // namespace
}  // namespace scrivly::ruvesta
