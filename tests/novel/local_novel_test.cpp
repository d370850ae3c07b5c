/*
 * Follows a local novel through its life: opening, splitting into chapters, reading a chapter's
 * byte range, and saving the position to a cache that the next open picks up. The fixture writes
 * books and hand-made caches under a temporary home, so tests share no files. A novel without a
 * usable cache has no chapter list until split_chapters runs; with a cache that fits, open fills
 * in list, encoding and position by itself. The later tests change, damage or remove the file
 * behind a cache, then check what open returns and what is left on disk.
 */
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "novel/test_support.h"
#include "novel/chapter_scan.h"
#include "novel/local_novel.h"
#include "platform/runtime/task.h"
#include "support/system_paths.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using testing::write_file;

const std::string kNovel = "\xEF\xBB\xBF" "书名\n第一章 出发\n上路。\n第二章 到达\n到了。";

class LocalNovelTest : public ::testing::Test {
 protected:
  std::filesystem::path write_novel(const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = home_.path() / "books" / name;
    write_file(file, bytes);
    return file;
  }
  // Opens and splits, as the reading page does.
  LocalNovel open_split(const std::filesystem::path& file) {
    // The split is a separate step because open leaves the chapter list unset for a novel that has
    // no cache.
    AppResult<LocalNovel> novel = LocalNovel::open(file);
    EXPECT_TRUE(novel.ok()) << novel.error().debug();
    EXPECT_TRUE(novel->split_chapters().ok());
    return std::move(*novel);
  }
  // Needs a novel whose chapter list is set, and leaves its position on the last chapter. An empty
  // list still means one text, the whole file, which is read without set_chapter because there is
  // no entry to select.
  std::vector<std::string> chapter_texts(LocalNovel& novel) {
    std::vector<std::string> texts;
    const std::size_t count = novel.chapters->empty() ? 1 : novel.chapters->size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!novel.chapters->empty()) {
        EXPECT_TRUE(novel.set_chapter(i).ok());
      }
      AppResult<std::string> text = novel.read_current_chapter();
      EXPECT_TRUE(text.ok()) << text.error().debug();
      // A failed read adds "?" so that the texts after it keep their index and the comparison
      // still shows which one broke.
      texts.push_back(text.value_or(std::string("?")));
    }
    return texts;
  }
  void write_cache(const std::filesystem::path& novel, const std::string& json) {
    write_file(*local_novel_cache_path(novel), json);
  }

  testing::TempHome home_;
};

TEST_F(LocalNovelTest, ChapterTextIsItsByteRange) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> texts;
  };
  // A chapter runs from its heading to the next one, and the last to the end of the file. The
  // first also takes in what precedes its heading, but the byte order mark is not part of the
  // text.
  const std::vector<Case> cases = {
      {"preface and mark belong to chapter 0", kNovel,
       {"书名\n第一章 出发\n上路。\n", "第二章 到达\n到了。"}},
      {"no headings: the whole file", "只有正文\n", {"只有正文\n"}},
      {"empty file", "", {""}},
      {"gbk", "\xB5\xDA\xD2\xBB\xD5\xC2\n\x80\n\xB5\xDA\xB6\xFE\xD5\xC2", {"第一章\n€\n", "第二章"}},
      {"utf16le", testing::utf16_bytes(u"\uFEFF第一章\n上\n第二章Z", false), {"第一章\n上\n", "第二章Z"}},
      {"utf16be", testing::utf16_bytes(u"\uFEFF第一章\n上\n第二章Z", true), {"第一章\n上\n", "第二章Z"}},
  };
  for (const Case& c : cases) {
    LocalNovel novel = open_split(write_novel("novel.txt", c.bytes));
    EXPECT_EQ(chapter_texts(novel), c.texts) << c.name;
    // The cases reuse one file name, so a cache left behind could feed the next case's open.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(*local_novel_cache_path(novel.path));
  }
}

TEST_F(LocalNovelTest, CacheRoundTrip) {
  const std::filesystem::path file = write_novel("书.txt", kNovel);
  LocalNovel first = open_split(file);
  EXPECT_EQ(*first.chapters, (std::vector<LocalChapter>{{"第一章 出发", 10}, {"第二章 到达", 37}}));
  ASSERT_TRUE(first.set_chapter(1).ok());
  first.line_percent = 0.5;
  // Making the history item also saves the cache, so chapter and line_percent must be set before
  // this call.
  AppResult<HistoryItem> item = first.to_history_item();
  ASSERT_TRUE(item.ok()) << item.error().debug();
  const LocalHistoryItem& local = std::get<LocalHistoryItem>(*item);
  EXPECT_EQ(local.title, "书.txt");
  EXPECT_EQ(local.current_chapter, "第二章 到达");
  EXPECT_EQ(local.percent, 50.0);

  // split_chapters is not called on this one: list, position and encoding must come from the
  // cache.
  AppResult<LocalNovel> again = LocalNovel::open(file);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->chapters, first.chapters);
  EXPECT_EQ(again->current_chapter, 1u);
  EXPECT_EQ(again->line_percent, 0.5);
  EXPECT_EQ(again->encoding, text::Encoding::Utf8);
  EXPECT_EQ(*again->read_current_chapter(), "第二章 到达\n到了。");
}

// A cache is used as it stands when its label names one of the four encodings, and ignored
// (the file detected and split again) otherwise.
TEST_F(LocalNovelTest, CacheLabels) {
  const std::filesystem::path file = write_novel("novel.txt", kNovel);
  struct Case {
    const char* label;
    bool used;
    text::Encoding encoding;
  };
  // Labels are matched without regard to case or surrounding spaces. latin1 and gb18030 are real
  // encoding names but not among the four, so they count as unknown.
  const std::vector<Case> cases = {
      {"gbk", true, text::Encoding::Gbk},     {" utf8 ", true, text::Encoding::Utf8},
      {"UTF-16LE", true, text::Encoding::Utf16Le}, {"no-such-encoding", false, text::Encoding::Utf8},
      {"latin1", false, text::Encoding::Utf8},  {"gb18030", false, text::Encoding::Utf8},
  };
  for (const Case& c : cases) {
    // The cached list has one chapter, while a scan of this file finds two, so the size tells
    // which of them is in use.
    write_cache(file, R"({"chapters": [["缓存", 0]], "encoding": ")" + std::string(c.label) +
                          R"(", "current_chapter": 0, "line_percent": 0.25, "path": ")" + file.string() + R"("})");
    AppResult<LocalNovel> novel = LocalNovel::open(file);
    ASSERT_TRUE(novel.ok()) << c.label;
    // With a refused cache nothing of it survives: the list is unset and line_percent falls back
    // to 0.
    EXPECT_EQ(novel->chapters.has_value(), c.used) << c.label;
    EXPECT_EQ(novel->encoding, c.encoding) << c.label;
    EXPECT_EQ(novel->line_percent, c.used ? 0.25 : 0.0) << c.label;
    if (!c.used) {
      ASSERT_TRUE(novel->split_chapters().ok());
      EXPECT_EQ(novel->chapters->size(), 2u) << c.label;
    }
  }
}

// A range the file does not hold, met while reading (the file changed after it was opened).
TEST_F(LocalNovelTest, BadRangesAreErrors) {
  const std::filesystem::path file = write_novel("novel.txt", kNovel);
  struct Case {
    const char* name;
    std::vector<LocalChapter> chapters;
    std::size_t current;
    std::string error;
  };
  const std::string early_eof = "Io(Custom { kind: UnexpectedEof, error: \"early eof\" })";
  // The file has 63 bytes. A range that starts or ends beyond it, or runs backwards from 30 to 20,
  // gives the same end-of-file error. An index outside the list has its own error, and an empty
  // list is no exception for index 3, although index 0 would read the whole file there.
  const std::vector<Case> cases = {
      {"start far past the end", {{"a", 0}, {"b", 1000000000000}}, 1, early_eof},
      {"end past the end", {{"a", 0}, {"b", 1000000000000}, {"c", 1000000000001}}, 1, early_eof},
      {"start after end", {{"a", 0}, {"b", 30}, {"c", 20}}, 1, early_eof},
      {"current chapter past the list", {{"a", 0}, {"b", 30}}, 9, AppError::general("当前章节不存在").debug()},
      {"current chapter in an empty list", {}, 3, AppError::general("当前章节不存在").debug()},
  };
  for (const Case& c : cases) {
    LocalNovel novel = open_split(file);
    // The fields are set by hand after opening, because open itself scans the file again when a
    // cached range does not fit.
    novel.chapters = c.chapters;
    novel.current_chapter = c.current;
    AppResult<std::string> text = novel.read_current_chapter();
    ASSERT_FALSE(text.ok()) << c.name;
    EXPECT_EQ(text.error().debug(), c.error) << c.name;
  }
}

const std::string kThreeChapters = "第一章\nabc\n第二章\ndef\n第三章\nghi";  // chapters at bytes 0, 14, 28
// The same text with 2-byte characters: chapters start at 0, 11 and 22, and the file is 32 bytes
// long. The cached range of chapter 1, 14 to 28, still lies inside it, so the length alone cannot
// reveal the change; the bytes have to be decoded.
const std::string kThreeChaptersGbk = "\xB5\xDA\xD2\xBB\xD5\xC2\nabc\n\xB5\xDA\xB6\xFE\xD5\xC2\ndef\n\xB5\xDA\xC8\xFD\xD5\xC2\nghi";

// A cached novel whose file changed opens again: it is scanned anew, its cache rewritten, and the
// position kept where its chapter still exists, else moved to the nearest chapter's top.
TEST_F(LocalNovelTest, AFileThatNoLongerFitsItsCacheIsScannedAgain) {
  struct Case {
    const char* name;
    std::size_t cached_chapter;
    std::string cache;        // a cache written by hand, instead of the reader's own
    std::string file_after;   // the file's new bytes
    text::Encoding encoding;
    std::size_t chapters;
    std::size_t current;
    double line_percent;
    std::string text;
  };
  // Cut at 20, the file keeps just 第二 of the second heading, so one chapter is left and position 2
  // moves to 0. Cut at 28, the third chapter is gone and 2 moves to 1. Both restart at the top,
  // line_percent 0. In GBK chapter 1 still exists, so 0.5 is kept. Index 9 moves to 2, the last
  // chapter found by the scan and not the last one cached.
  const std::vector<Case> cases = {
      {"cut short inside a chapter", 2, "", kThreeChapters.substr(0, 20), text::Encoding::Utf8, 1, 0, 0,
       "第一章\nabc\n第二"},
      {"cut where the current chapter began", 2, "", kThreeChapters.substr(0, 28), text::Encoding::Utf8, 2, 1, 0,
       "第二章\ndef\n"},
      {"the same text in another encoding", 1, "", kThreeChaptersGbk, text::Encoding::Gbk, 3, 1, 0.5, "第二章\ndef\n"},
      {"a current chapter past the cached list", 0,
       R"([["第一章", 0], ["第二章", 14]], "encoding": "UTF-8", "current_chapter": 9, "line_percent": 0.5)",
       kThreeChapters, text::Encoding::Utf8, 3, 2, 0, "第三章\nghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = write_novel("changed.txt", kThreeChapters);
    LocalNovel cached = open_split(file);
    ASSERT_TRUE(cached.set_chapter(c.cached_chapter).ok());
    cached.line_percent = 0.5;
    ASSERT_TRUE(cached.to_history_item().ok());
    // Replaces the cache just saved, so this has to come after to_history_item. The path is taken
    // from the opened novel.
    if (!c.cache.empty()) {
      write_cache(file, R"({"chapters": )" + c.cache + R"(, "path": ")" + cached.path.string() + R"("})");
    }
    // The file changes after its cache was saved, which leaves the two in disagreement for the
    // open below.
    write_file(file, c.file_after);

    AppResult<LocalNovel> novel = LocalNovel::open(file);
    ASSERT_TRUE(novel.ok()) << novel.error().debug();
    EXPECT_EQ(novel->encoding, c.encoding);
    ASSERT_TRUE(novel->chapters.has_value());
    EXPECT_EQ(novel->chapters->size(), c.chapters);
    EXPECT_EQ(novel->current_chapter, c.current);
    EXPECT_EQ(novel->line_percent, c.line_percent);
    AppResult<std::string> text = novel->read_current_chapter();
    ASSERT_TRUE(text.ok()) << text.error().debug();
    EXPECT_EQ(*text, c.text);

    // Loads the cache from disk, since the checks above would also pass if the new scan stayed in
    // memory.
    AppResult<LocalNovelCache> rewritten = load_local_novel_cache(file);
    ASSERT_TRUE(rewritten.ok());
    EXPECT_EQ(rewritten->chapters, *novel->chapters);
    EXPECT_EQ(rewritten->encoding, c.encoding);
    EXPECT_EQ(rewritten->current_chapter, c.current);
    // The next case writes the same file name and must start without a cache.
    std::filesystem::remove(*local_novel_cache_path(file));
  }
}

// A cached chapter is checked a piece at a time: a character cut by the end of a piece still
// fits, a bad byte in the last piece does not (and the file, no longer UTF-8 or GBK, fails).
TEST_F(LocalNovelTest, ALargeCachedChapterIsCheckedToItsEnd) {
  // The heading line is 14 bytes and each sentence 18, so the chapter ends a little past two and a
  // half chunks and needs three pieces.
  std::string first = "第一章 甲\n";
  while (first.size() < 2 * kScanChunkSize + kScanChunkSize / 2) first += "很长的一章。";
  // After the 14-byte line the characters are 3 bytes each, so they start at offsets that leave
  // remainder 2. A piece ending on another remainder cuts one: with a size of 64, the character in
  // bytes 62 to 64 would be split.
  ASSERT_NE(kScanChunkSize % 3, std::size_t{14} % 3);  // a character spans the first piece's end
  const std::string second = "第二章 乙\n结尾";
  const std::string cache = R"({"chapters": [["缓存一", 0], ["缓存二", )" + std::to_string(first.size()) +
                            R"(]], "encoding": "UTF-8", "current_chapter": 0, "line_percent": 0.25, "path": ")";
  struct Case {
    const char* name;
    std::size_t bad_byte_from_end;  // 0: none
    bool opens;
  };
  const Case cases[] = {{"clean", 0, true}, {"a bad byte in the last piece", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = first + second;
    // Two from the end is the middle byte of the closing 。 in chapter 0, the current chapter. FF
    // is valid in neither UTF-8 nor GBK, so the scan that follows the refused cache finds no
    // encoding.
    if (c.bad_byte_from_end) bytes[first.size() - c.bad_byte_from_end] = '\xFF';
    const std::filesystem::path file = write_novel("large.txt", bytes);
    // The cache stores the canonical path, with links resolved.
    write_cache(file, cache + std::filesystem::canonical(file).string() + R"("})");
    AppResult<LocalNovel> novel = LocalNovel::open(file);
    ASSERT_EQ(novel.ok(), c.opens) << (novel ? "" : novel.error().debug());
    if (!c.opens) {
      EXPECT_EQ(novel.error().display(), "Unsupported encoding");
      continue;
    }
    ASSERT_TRUE(novel->chapters.has_value());
    EXPECT_EQ((*novel->chapters)[0].title, "缓存一");  // the cache's own list: it fits
    EXPECT_EQ(novel->line_percent, 0.25);
    AppResult<std::string> text = novel->read_current_chapter();
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, first);
  }
}

TEST_F(LocalNovelTest, ACachedNovelWhoseFileIsGoneIsStillAnError) {
  const std::filesystem::path file = write_novel("gone.txt", kThreeChapters);
  ASSERT_TRUE(open_split(file).to_history_item().ok());
  const std::filesystem::path cache = *local_novel_cache_path(file);
  std::filesystem::remove(file);
  AppResult<LocalNovel> novel = LocalNovel::open(file);
  ASSERT_FALSE(novel.ok());
  EXPECT_EQ(novel.error().debug(), "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })");
  // The failed open leaves the cache alone, so the reading position is still there if the file
  // comes back.
  EXPECT_TRUE(std::filesystem::exists(cache));
}

TEST_F(LocalNovelTest, OpenErrors) {
  const std::filesystem::path fifo = home_.path() / "pipe.txt";
  // Opening a pipe for reading normally waits for a writer, and none comes here, so an open that
  // waited would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string not_regular = "Io(Custom { kind: InvalidInput, error: \"not a regular file\" })";
  const std::filesystem::path folder = home_.path() / "books";
  std::filesystem::create_directories(folder);
  const std::filesystem::path malformed = write_novel("bad.txt", "\xFF\xFF");
  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  std::vector<Case> cases = {
      {fifo, not_regular},
      {folder, not_regular},
      {home_.path() / "missing.txt", "Io(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
      {malformed, "Io(Custom { kind: Unsupported, error: \"Unsupported encoding\" })"},
  };
  // This case is added just where the system offers such a file. Code 5 is the read error itself,
  // so open has already read from the file by then.
  if (const auto unreadable = testing::file_that_fails_to_read()) {
    cases.push_back({*unreadable, "Io(Os { code: 5, kind: Uncategorized, message: \"Input/output error\" })"});
  }
  for (const Case& c : cases) {
    AppResult<LocalNovel> novel = LocalNovel::open(c.path);
    ASSERT_FALSE(novel.ok()) << c.path;
    EXPECT_EQ(novel.error().debug(), c.error) << c.path;
  }
  // None of the failed opens may leave a cache. The exists check must come first, because is_empty
  // throws when the folder is missing.
  EXPECT_FALSE(std::filesystem::exists(home_.data() / "local") &&
               !std::filesystem::is_empty(home_.data() / "local"));
}

TEST_F(LocalNovelTest, AReadErrorWhileSplittingFailsTheSplit) {
  const std::optional<std::filesystem::path> unreadable = testing::file_that_fails_to_read();
  if (!unreadable) GTEST_SKIP() << "no file here whose reads fail";
  // Built by hand with nothing but a path, since open already fails on this file and would never
  // reach the split.
  LocalNovel novel;
  novel.path = *unreadable;
  AppResult<Unit> split = novel.split_chapters();
  ASSERT_FALSE(split.ok());
  EXPECT_EQ(split.error().kind(), AppError::Kind::Io);
  // A failed split leaves the list unset; an empty list would mean a novel without headings.
  EXPECT_FALSE(novel.chapters.has_value());
}

TEST_F(LocalNovelTest, NoHeadingsHistoryEntryUsesTheScrollFraction) {
  LocalNovel novel = open_split(write_novel("plain.txt", "正文\n"));
  // Without chapters the percentage is line_percent times 100, here 25, and the chapter name is
  // empty.
  novel.line_percent = 0.25;
  AppResult<HistoryItem> item = novel.to_history_item();
  ASSERT_TRUE(item.ok());
  EXPECT_EQ(std::get<LocalHistoryItem>(*item).current_chapter, "");
  EXPECT_EQ(std::get<LocalHistoryItem>(*item).percent, 25.0);
}

TEST_F(LocalNovelTest, AsynchronousOperations) {
  const std::filesystem::path file = write_novel("novel.txt", kNovel);
  // The path is taken by value, so the coroutine keeps its own copy across suspensions. The lambda
  // captures nothing, so no reference can outlive its source.
  auto open_and_read = [](std::filesystem::path path) -> rt::Awaitable<AppResult<std::string>> {
    AppResult<LocalNovel> novel = co_await LocalNovel::from_path(path);
    if (!novel) co_return err(std::move(novel).error());
    AppResult<Unit> loaded = co_await novel->load_chapters();
    if (!loaded) co_return err(std::move(loaded).error());
    // The copy has a position of its own: moving it to chapter 1 leaves the original at 0, and the
    // two reads return different texts although the copy is read first.
    LocalNovel copy = *novel;
    (void)copy.set_chapter(1);
    AppResult<std::string> second = co_await copy.load_chapter_content();
    AppResult<std::string> first = co_await novel->load_chapter_content();
    if (!first || !second) co_return err(AppError::general("read failed"));
    co_return *first + "|" + *second;
  };
  AppResult<std::string> texts = rt::block_on(open_and_read(file));
  ASSERT_TRUE(texts.ok()) << texts.error().debug();
  EXPECT_EQ(*texts, "书名\n第一章 出发\n上路。\n|第二章 到达\n到了。");
}

}  // namespace
}  // namespace scrivly
