/*
 * Tests the search over a chapter list and the texts shown beside it. A search that starts with $
 * picks a chapter by its index, other text is looked for inside the titles, and an empty search
 * keeps the whole list. A malformed number yields no chapters and a problem message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "novel/reading/chapter_search.h"

namespace scrivly {
namespace {

// Titles count from 1 and indexes from 0, so 第1章 carries index 0.
std::vector<ChapterName> numbered(std::size_t count) {
  std::vector<ChapterName> chapters;
  for (std::size_t i = 0; i < count; ++i) chapters.emplace_back("第" + std::to_string(i + 1) + "章", i);
  return chapters;
}

std::vector<std::size_t> indexes(const std::vector<ChapterName>& chapters) {
  std::vector<std::size_t> out;
  for (const ChapterName& chapter : chapters) out.push_back(chapter.second);
  return out;
}

TEST(ChapterSearch, Filter) {
  struct Case {
    std::string search;
    std::vector<std::size_t> shown;
    bool problem;
  };
  // With twelve chapters the last index is 11, so $12 is well formed but finds nothing. A number
  // too large to hold is a problem instead. 第1 is part of 第1章, 第10章, 第11章 and 第12章, which are
  // indexes 0, 9, 10 and 11. A $ that is not the first character is ordinary title text.
  const std::vector<Case> cases = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false},
      {"$5", {5}, false},
      {"$+7", {7}, false},
      {"$007", {7}, false},
      {"$12", {}, false},
      {"$", {}, true},
      {"$+", {}, true},
      {"$-1", {}, true},
      {"$ 5", {}, true},
      {"$1a", {}, true},
      {"$99999999999999999999", {}, true},
      {"第1", {0, 9, 10, 11}, false},
      {"1章", {0, 10}, false},
      {"第1$", {}, false},
  };
  const std::vector<ChapterName> chapters = numbered(12);
  for (const Case& c : cases) {
    EXPECT_EQ(indexes(filter_chapters(chapters, c.search)), c.shown) << c.search;
    EXPECT_EQ(chapter_search_problem(c.search).has_value(), c.problem) << c.search;
  }
  EXPECT_EQ(chapter_search_problem("$x"), "请输入正确的数字");
}

TEST(ChapterSearch, TitlesAreMatchedByteForByte) {
  const std::vector<ChapterName> chapters = {{"ab", 0}, {"Ab", 1}, {"a b", 2}};
  EXPECT_EQ(indexes(filter_chapters(chapters, "Ab")), (std::vector<std::size_t>{1}));
  EXPECT_EQ(indexes(filter_chapters(chapters, " b")), (std::vector<std::size_t>{2}));
}

TEST(ChapterSearch, MessagesAndCounter) {
  EXPECT_EQ(chapter_list_empty_message(""), "暂无章节");
  EXPECT_EQ(chapter_list_empty_message("$5"), "无匹配章节");
  EXPECT_EQ(chapter_list_counter(120, 300), "121/300");
  // Without a selection the counter shows 1, the same as for index 0.
  EXPECT_EQ(chapter_list_counter(std::nullopt, 0), "1/0");
}

}  // namespace
}  // namespace scrivly
