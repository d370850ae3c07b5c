/*
 * Runs encoding detection and heading search over small novels written to a temporary file, and
 * compares the encoding and the list of headings. The cases are one table, and each is repeated
 * with several chunk sizes, because the result may not depend on where a read ends. Two further
 * tests call split_headings directly: with an encoding given in advance, and on a file whose reads
 * fail.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "novel/test_support.h"
#include "novel/chapter_scan.h"
#include "support/system_paths.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using text::Encoding;

struct ScanCase {
  const char* name;
  std::string bytes;
  std::optional<Encoding> encoding;  // nullopt: "Unsupported encoding"
  std::vector<LocalChapter> chapters;
};

std::vector<ScanCase> scan_cases() {
  // U+4E0A (上) holds the byte 0x0A: in UTF-16 it ends no line.
  const std::u16string utf16_text = u"\uFEFF序\n第一章 上路\n上文\n第二章\n";
  // Offsets are in bytes of the file, not characters. In the UTF-16 text the mark, 序 and the line
  // feed take 2 bytes each, so the first heading is at 6; its line and the next take 14 and 6
  // more, which puts the second at 26. A heading needs something between 第 and 章: "第章" is none,
  // "第章章" is one.
  return {
      {"utf8 without mark", "序言\n第一章 出发\n正文\n第二章 到达\n尾", Encoding::Utf8,
       {{"第一章 出发", 7}, {"第二章 到达", 31}}},
      {"utf8 with mark", "\xEF\xBB\xBF第一章\n正文\n", Encoding::Utf8, {{"第一章", 0}}},
      {"utf16le with mark", testing::utf16_bytes(utf16_text, false), Encoding::Utf16Le, {{"第一章 上路", 6}, {"第二章", 26}}},
      {"utf16be with mark", testing::utf16_bytes(utf16_text, true), Encoding::Utf16Be, {{"第一章 上路", 6}, {"第二章", 26}}},
      {"gbk two and four bytes and 0x80",
       "\xD0\xF2\x80\n\xB5\xDA\xD2\xBB\xD5\xC2 \x95\x32\x82\x36\n\xB3\xF6\xB7\xA2\n\xB5\xDA\xB6\xFE\xD5\xC2", Encoding::Gbk,
       {{"第一章 \U00020000", 4}, {"第二章", 21}}},
      {"neither utf8 nor gbk", "第一章\n\xFF\xFE\xFF", std::nullopt, {}},
      {"no headings", "只有正文\n没有标题\n", Encoding::Utf8, {}},
      {"empty file", "", Encoding::Utf8, {}},
      {"heading as last line without line feed", "正文\n第九章 终", Encoding::Utf8, {{"第九章 终", 7}}},
      {"crlf line ends", "前言\r\n　第一章 始\r\n正文\r\n", Encoding::Utf8, {{"第一章 始", 8}}},
      {"heading anywhere in the line, not 第章", "第章\n他第一次读完这一章\n  第12章\n章第x\n第章章\n", Encoding::Utf8,
       {{"他第一次读完这一章", 7}, {"第12章", 35}, {"第章章", 54}}},
      {"utf8 line starting with a utf16 mark is malformed", "第一章\n\xFF\xFE", std::nullopt, {}},
      {"long lines", "很长很长很长很长很长的一行没有标题\n很长很长很长很长的前言 第一百二十三章 很长很长很长很长的标题\n尾",
       Encoding::Utf8, {{"很长很长很长很长的前言 第一百二十三章 很长很长很长很长的标题", 52}}},
  };
}

class ChapterScanTest : public ::testing::Test {
 protected:
  AppResult<DetectedNovel> detect(const std::string& bytes, std::size_t chunk_size) {
    const std::filesystem::path file = dir_.path() / "novel.txt";
    testing::write_file(file, bytes);
    AppResult<NovelFile> opened = NovelFile::open(file);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE(opened.ok());
    return detect_and_split(*opened, chunk_size);
  }

  testing::TempDir dir_;
};

// Every case gives the same encoding and headings whatever the size of the chunks it is read in
// (lines longer than a chunk are not held; a heading among them is read again).
TEST_F(ChapterScanTest, DetectsTheEncodingAndFindsTheHeadings) {
  for (const ScanCase& c : scan_cases()) {
    // A chunk of one byte ends inside each multi-byte character, mark and CRLF pair; the other
    // small sizes move the cuts to different places.
    for (std::size_t chunk : {kScanChunkSize, std::size_t{1}, std::size_t{9}, std::size_t{11}, std::size_t{16}}) {
      AppResult<DetectedNovel> detected = detect(c.bytes, chunk);
      if (!c.encoding) {
        ASSERT_FALSE(detected.ok()) << c.name;
        EXPECT_EQ(detected.error().debug(), "Io(Custom { kind: Unsupported, error: \"Unsupported encoding\" })");
        continue;
      }
      ASSERT_TRUE(detected.ok()) << c.name << ": " << detected.error().display();
      EXPECT_EQ(detected->encoding, *c.encoding) << c.name << " in chunks of " << chunk;
      EXPECT_EQ(detected->chapters, c.chapters) << c.name << " in chunks of " << chunk;
    }
  }
}

TEST_F(ChapterScanTest, SplitInAKnownEncodingDecodesEachLineWithItsOwnMark) {
  // No detection runs here: the caller names the encoding, and a mark overrides it for its own
  // line. The first line is 6 bytes and a line feed, so the second starts at 7, mark included.
  // Chunks of 4 cut that mark after its first byte.
  const std::filesystem::path file = dir_.path() / "novel.txt";
  // A GBK file whose second line starts with the UTF-8 mark: that line is read as UTF-8.
  testing::write_file(file, "\xB5\xDA\xD2\xBB\xD5\xC2\n\xEF\xBB\xBF第二章\n");
  AppResult<NovelFile> opened = NovelFile::open(file);
  ASSERT_TRUE(opened.ok());
  for (std::size_t chunk : {kScanChunkSize, std::size_t{1}, std::size_t{4}}) {
    AppResult<std::vector<LocalChapter>> chapters = split_headings(*opened, Encoding::Gbk, chunk);
    ASSERT_TRUE(chapters.ok());
    EXPECT_EQ(*chapters, (std::vector<LocalChapter>{{"第一章", 0}, {"第二章", 7}})) << chunk;
  }
}

TEST_F(ChapterScanTest, AReadErrorIsAnIoError) {
  const std::optional<std::filesystem::path> unreadable = testing::file_that_fails_to_read();
  if (!unreadable) GTEST_SKIP() << "no file here whose reads fail";
  // Opening must succeed, so that the error checked below comes from reading. Both entry points
  // have to report it instead of returning the headings found so far.
  AppResult<NovelFile> opened = NovelFile::open(*unreadable);
  ASSERT_TRUE(opened.ok());
  AppResult<std::vector<LocalChapter>> chapters = split_headings(*opened, Encoding::Utf8);
  ASSERT_FALSE(chapters.ok());
  EXPECT_EQ(chapters.error().kind(), AppError::Kind::Io);
  EXPECT_FALSE(detect_and_split(*opened).ok());
}

}  // namespace
}  // namespace scrivly
