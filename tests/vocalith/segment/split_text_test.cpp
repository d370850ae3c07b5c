/*
 * Checks how a chapter is cut into segments for reading aloud. Lines are cut first, a line over
 * 200 bytes is cut again after sentence marks, and a long sentence after clause marks; without a
 * mark to cut at, a long piece stays whole. Offsets are byte positions in UTF-8 text with the end
 * exclusive, and the third argument of split_text is added to them. The table covers level 0 from
 * offset 0, and the later tests cover the untrimmed length, other offsets, level 1 and the mark
 * patterns.
 */
#include "vocalith/segment/split_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kHan = "字";                       // 3 bytes
const std::string kIndent = "\xE3\x80\x80\xE3\x80\x80";  // two ideographic spaces, 6 bytes

// Every result must address its own bytes: text is the trimmed content of start..end, ranges
// are in order, do not overlap and hold no line terminator.
void expect_invariants(const std::string& chapter, const std::vector<TextSegment>& segments) {
  std::size_t previous_end = 0;
  for (const TextSegment& s : segments) {
    // This and the next check stop the function on failure, because substr below needs a start
    // within the chapter and a length that does not wrap below zero.
    ASSERT_LT(s.start, s.end);
    ASSERT_LE(s.end, chapter.size());
    // Not an equality: line feeds and blank lines belong to no segment and leave gaps between
    // ranges.
    EXPECT_GE(s.start, previous_end);
    std::string_view range = std::string_view(chapter).substr(s.start, s.end - s.start);
    EXPECT_EQ(range.find('\n'), std::string_view::npos);
    EXPECT_FALSE(s.text.empty());
    // The text is searched for within the range, since an indent lies inside the range but is
    // trimmed from the text.
    EXPECT_NE(range.find(s.text), std::string_view::npos) << s.text;
    previous_end = s.end;
  }
}

struct Case {
  const char* name;
  std::string text;
  std::vector<TextSegment> expected;
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of Case. A failure
// then shows the row's name instead of its contents.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> cases() {
  const std::string line200 = repeat(kHan, 33) + "。" + repeat(kHan, 32) + "ab";  // 99+3+96+2 = 200
  const std::string first = repeat(kHan, 40) + "。";    // 123 bytes
  // Together with `first` this gives 216 bytes, just enough over 200 for the line to be cut at
  // all.
  const std::string second = repeat(kHan, 30) + "！";   // 93 bytes
  const std::string long_sentence = repeat(kHan, 50) + "，" + repeat(kHan, 30) + "。";  // 153 + 93
  // In LinesAreSegments the first line fills bytes 0 to 12 and its feed is byte 12, so the second
  // starts at 13; its two spaces and nine bytes of text end at 24. In CrLfNeverInText the two
  // terminator bytes are 3 and 4, which puts the second line at 5.
  return {
      {"Empty", "", {}},
      {"BlankLines", "\n  \n\xE3\x80\x80\t\r\n\n", {}},
      {"LinesAreSegments", "第一行。\n  第二行\n", {{"第一行。", 0, 12}, {"第二行", 13, 24}}},
      {"ExactLimitStaysWhole", line200, {{line200, 0, 200}}},
      {"OneByteOverIsCut", line200 + "c",
       {{repeat(kHan, 33) + "。", 0, 102}, {repeat(kHan, 32) + "abc", 102, 201}}},
      {"MarkEndsItsPiece", first + second,
       {{first, 0, first.size()}, {second, first.size(), first.size() + second.size()}}},
      {"DoubleMarkIsItsOwnSegment", first + "！" + repeat(kHan, 30),
       {{first, 0, 123}, {"！", 123, 126}, {repeat(kHan, 30), 126, 216}}},
      {"NoMarksKeepsLongLine", repeat(kHan, 70), {{repeat(kHan, 70), 0, 210}}},
      {"LongSentenceCutAtClauses", long_sentence + second,
       {{repeat(kHan, 50) + "，", 0, 153},
        {repeat(kHan, 30) + "。", 153, 246},
        {second, 246, 246 + second.size()}}},
      {"LongSentenceWithoutClausesStaysWhole", repeat(kHan, 70) + "。" + "尾",
       {{repeat(kHan, 70) + "。", 0, 213}, {"尾", 213, 216}}},
      {"IndentInsideRange", kIndent + "正文", {{"正文", 0, 12}}},
      {"CrLfNeverInText", "一\r\n二\r\n", {{"一", 0, 3}, {"二", 5, 8}}},
      {"LoneCrStaysInLine", "一\r二", {{"一\r二", 0, 7}}},
      {"LastLineWithoutFeed", "一\n二", {{"一", 0, 3}, {"二", 4, 7}}},
  };
}

class SplitText : public ::testing::TestWithParam<Case> {};

TEST_P(SplitText, Level0FromStart) {
  const Case& c = GetParam();
  std::vector<TextSegment> got = split_text(c.text, 0, 0);
  EXPECT_EQ(got, c.expected);
  // Checks the offsets against the input itself, so a slip in the hand-counted table does not go
  // unnoticed.
  expect_invariants(c.text, got);
}

// The row names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SplitText, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitTextLimit, CountsTheUntrimmedLine) {
  // 196 bytes of text behind two ideographic spaces: 202 bytes, so the line is cut.
  const std::string body = repeat(kHan, 32) + "。" + repeat(kHan, 31) + "a";  // 96+3+93+1 = 193
  const std::string line = kIndent + body + "bcd";                            // 6+196 = 202
  ASSERT_EQ(line.size(), 202u);
  std::vector<TextSegment> got = split_text(line, 0, 0);
  ASSERT_EQ(got.size(), 2u);
  // The indent counts in the range: 6 + 96 + 3 = 105. The rest is 93 + 4 = 97 bytes and ends at
  // 202.
  EXPECT_EQ(got[0], (TextSegment{repeat(kHan, 32) + "。", 0, 105}));
  EXPECT_EQ(got[1], (TextSegment{repeat(kHan, 31) + "abcd", 105, 202}));
}

TEST(SplitTextOffsets, AreAbsoluteAtBothLevels) {
  const std::string prefix = "标题\n\n";  // 8 bytes
  const std::string line = repeat(kHan, 50) + "，" + repeat(kHan, 30) + "。" + "尾";
  const std::string chapter = prefix + line;
  std::vector<TextSegment> got = split_text(chapter, 0, 0);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], (TextSegment{"标题", 0, 6}));
  EXPECT_EQ(got[1].start, 8u);
  EXPECT_EQ(got[1].end, 8u + 153);
  EXPECT_EQ(got[2].start, 8u + 153);
  EXPECT_EQ(got[3], (TextSegment{"尾", 8 + 246, 8 + 249}));
  expect_invariants(chapter, got);

  // The same line with a base of 1000 gives ranges up to 1249. They no longer index into `line`
  // itself, so expect_invariants cannot be used on them.
  std::vector<TextSegment> shifted = split_text(line, 0, 1000);
  ASSERT_EQ(shifted.size(), 3u);
  EXPECT_EQ(shifted[0].start, 1000u);
  EXPECT_EQ(shifted[2].end, 1000u + line.size());
}

TEST(SplitTextLevel1, KeepsEveryClausePieceWhateverItsLength) {
  // 240 + 3 = 243 bytes up to the mark, then 3 more. The first piece is over 200 bytes and is not
  // cut further, and the tiny second one is not joined to it.
  const std::string piece = repeat(kHan, 80) + "；" + "短";
  std::vector<TextSegment> got = split_text(piece, 1, 7);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (TextSegment{repeat(kHan, 80) + "；", 7, 7 + 243}));
  EXPECT_EQ(got[1], (TextSegment{"短", 7 + 243, 7 + 246}));
}

TEST(SplitTextPatterns, MatchOneMarkEach) {
  // The last mark in each string belongs to the other pattern, so a count one higher would mean
  // that the two sets overlap.
  EXPECT_EQ(sentence_end_regex().find_all("a。b！c？d!e?f，").size(), 5u);
  EXPECT_EQ(clause_regex().find_all("a,b;c:d，e；f：g。").size(), 6u);
}

}  // namespace
}  // namespace scrivly
