/*
 * Tests moving between chapters and saving the reading position, with real text files in a
 * temporary home. A move has two layers: an empty result means there was nowhere to go, and a
 * present one holds either the new index or an error. Saving is checked in the history in memory,
 * in history.json and by opening the novel again.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "novel/local_novel.h"
#include "novel/reading/reading_progress.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

class ReadingProgressTest : public ::testing::Test {
 protected:
  // Chapters are split here because the moves and saves in these tests work on the chapter list.
  // The file stays in the home, so a test can open it again by its path.
  LocalNovel open(const std::string& name, const std::string& text) {
    const std::filesystem::path file = home_.path() / name;
    testing::write_file(file, text);
    AppResult<LocalNovel> novel = LocalNovel::open(file);
    EXPECT_TRUE(novel.ok());
    EXPECT_TRUE(novel->split_chapters().ok());
    return std::move(*novel);
  }

  testing::TempHome home_;
};

TEST_F(ReadingProgressTest, ChapterMoves) {
  LocalNovel novel = open("a.txt", "第一章\n甲\n第二章\n乙\n");
  EXPECT_FALSE(next_chapter(novel, 1, 2).has_value());
  EXPECT_FALSE(prev_chapter(novel, 0, false).has_value());
  // Passing true stops the move even though chapter 0 lies before index 1.
  EXPECT_FALSE(prev_chapter(novel, 1, true).has_value());
  ChapterMove next = next_chapter(novel, 0, 2);
  ASSERT_TRUE(next && next->ok());
  EXPECT_EQ(**next, 1u);
  EXPECT_EQ(novel.current_chapter, 1u);
  ChapterMove prev = prev_chapter(novel, 1, false);
  ASSERT_TRUE(prev && prev->ok());
  EXPECT_EQ(novel.current_chapter, 0u);
  // Index 5 of two chapters is tried and refused, so the result is present and holds an error, and
  // the position stays at 0.
  ChapterMove beyond = move_to_chapter(novel, 5);
  ASSERT_TRUE(beyond && !beyond->ok());
  EXPECT_EQ(beyond->error().debug(), AppError::warning("章节不存在").debug());
  EXPECT_EQ(novel.current_chapter, 0u);
}

TEST_F(ReadingProgressTest, SaveWritesTheCacheThenTheHistory) {
  std::optional<History> history = History();
  LocalNovel first = open("a.txt", "第一章\n甲\n第二章\n乙\n");
  LocalNovel second = open("b.txt", "正文\n");
  // std::optional(first) holds a copy, so `first` keeps its own position. The saved one is seen by
  // opening the file again below.
  ASSERT_TRUE(save_reading_progress(std::optional(first), 1, 0.5, history, first.path.string()).ok());
  ASSERT_TRUE(save_reading_progress(std::optional(second), 0, 0.25, history, second.path.string()).ok());
  ASSERT_EQ(history->histories.size(), 2u);
  // The latest save stands first, so b.txt is at 0 and a.txt at 1.
  EXPECT_EQ(history->histories[0].first, second.path.string());
  EXPECT_EQ(std::get<LocalHistoryItem>(history->histories[0].second).percent, 25.0);
  EXPECT_EQ(std::get<LocalHistoryItem>(history->histories[1].second).current_chapter, "第二章");
  EXPECT_TRUE(std::filesystem::exists(home_.data() / "history.json"));

  AppResult<LocalNovel> again = LocalNovel::open(first.path);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->current_chapter, 1u);
  EXPECT_EQ(again->line_percent, 0.5);

  // Without a novel or without a history the call still succeeds, and the two entries saved
  // earlier remain as they were.
  std::optional<History> absent;
  EXPECT_TRUE(save_reading_progress(std::optional<LocalNovel>(), 0, 0.0, history, "x").ok());
  EXPECT_TRUE(save_reading_progress(std::optional(first), 0, 0.0, absent, "x").ok());
  EXPECT_EQ(history->histories.size(), 2u);
}

}  // namespace
}  // namespace scrivly
