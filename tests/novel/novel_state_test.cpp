/*
 * Checks how NovelState keeps a position within a chapter list, using LocalChapter entries built
 * in memory. The tests separate three situations: no list at all, a list with no entries, and a
 * filled list. Failed operations are compared by their debug text, which covers both the kind of
 * error and its message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "novel/local_novel.h"

namespace scrivly {
namespace {

// Breaks the build, before any test runs, when LocalNovel no longer meets the Novel concept.
static_assert(Novel<LocalNovel>);

// emplace() makes the list present even for a count of 0, which is what sets an empty list apart
// from an absent one. Entry i starts at i * 10, so index 9 is 第10章 at 90.
NovelState<LocalChapter> with_chapters(std::size_t count) {
  NovelState<LocalChapter> novel;
  novel.chapters.emplace();
  for (std::size_t i = 0; i < count; ++i) novel.chapters->push_back({"第" + std::to_string(i + 1) + "章", i * 10});
  return novel;
}

std::string error_text(const AppError& error) { return error.debug(); }

TEST(NovelState, AbsentListFailsEveryOperation) {
  NovelState<LocalChapter> novel;
  EXPECT_EQ(error_text(novel.get_chapters().error()), AppError::general("没有章节信息").debug());
  EXPECT_EQ(error_text(novel.set_chapter(0).error()), AppError::general("没有章节信息").debug());
  EXPECT_EQ(error_text(novel.chapter_percent().error()), AppError::general("没有章节信息").debug());
  EXPECT_EQ(error_text(novel.get_chapters_names().error()), AppError::general("没有章节信息").debug());
  EXPECT_EQ(error_text(novel.get_current_chapter().error()), AppError::general("章节列表为空").debug());
  EXPECT_EQ(error_text(novel.get_current_chapter_name().error()), AppError::general("章节列表为空").debug());
}

TEST(NovelState, EmptyList) {
  NovelState<LocalChapter> novel = with_chapters(0);
  EXPECT_TRUE(novel.get_chapters_names()->empty());
  EXPECT_EQ(error_text(novel.set_chapter(0).error()), AppError::warning("章节不存在").debug());
  EXPECT_EQ(error_text(novel.get_current_chapter().error()), AppError::general("当前章节不存在").debug());
  // An empty list gives 0.0, not an error and not the NaN of 0 / 0.
  EXPECT_EQ(*novel.chapter_percent(), 0.0);
}

TEST(NovelState, SetChapterKeepsTheIndexInsideTheList) {
  NovelState<LocalChapter> novel = with_chapters(10);
  ASSERT_TRUE(novel.set_chapter(3).ok());
  // 10 is one past the last index. The refused call leaves the position at 3.
  EXPECT_EQ(error_text(novel.set_chapter(10).error()), AppError::warning("章节不存在").debug());
  EXPECT_EQ(novel.current_chapter, 3u);
  ASSERT_TRUE(novel.set_chapter(9).ok());
  EXPECT_EQ(*novel.chapter_percent(), 90.0);
  EXPECT_EQ(*novel.get_current_chapter_name(), "第10章");
  EXPECT_EQ(novel.get_current_chapter()->start, 90u);
  const std::vector<ChapterName> names = *novel.get_chapters_names();
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names[4], ChapterName("第5章", 4));
}

// The percent is index / count * 100, so the last of four chapters gives 75 and a single chapter
// gives 0; 100 is not reached.
TEST(NovelState, PercentDividesTheIndex) {
  NovelState<LocalChapter> one = with_chapters(1);
  EXPECT_EQ(*one.chapter_percent(), 0.0);
  NovelState<LocalChapter> four = with_chapters(4);
  ASSERT_TRUE(four.set_chapter(3).ok());
  EXPECT_EQ(*four.chapter_percent(), 75.0);
}

}  // namespace
}  // namespace scrivly
