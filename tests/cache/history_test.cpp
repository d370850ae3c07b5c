/*
 * Checks the reading history: how it is loaded from and saved to history.json, the exact JSON
 * text, the errors for malformed files, and how add_history keeps the newest entry first. A value
 * returned by load_history writes itself back when it is destroyed or replaced, so several tests
 * use inner blocks to fix the moment of that write before they look at the file. Values built
 * directly reach the disk only through save_history. The fixture gives its tests a HOME of their
 * own and a fixed time zone, on which the timestamps in the expected text depend.
 */
#include "cache/history.h"

#include <time.h>

#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using testing::read_file;
using testing::write_file;

// A temporary HOME in a time zone eight hours east of UTC.
class HistoryTest : public ::testing::Test {
 protected:
  HistoryTest() {
    // POSIX reverses the sign, so TST-8 is eight hours ahead of UTC. tzset() makes the C library
    // take up the new value.
    tz_.emplace("TZ", std::string("TST-8"));
    tzset();
  }
  ~HistoryTest() override {
    // Members are destroyed only after this body has run. Without the explicit reset, tzset()
    // would read TST-8 once more and leave it in force for later tests.
    tz_.reset();
    tzset();
  }
  std::filesystem::path file() const { return home_.data() / "history.json"; }

  testing::TempHome home_;
  std::optional<testing::ScopedEnv> tz_;
};

constexpr std::int64_t k20250308T130745Z = 1741439265;
// The fields are seconds since 1970, nanoseconds and the offset in seconds; 13:07:45 UTC is
// therefore written as 21:07:45.123456+08:00.
const LocalDateTime kReadAt{k20250308T130745Z, 123456000, 8 * 3600};

LocalHistoryItem local_item(std::string chapter, double percent = 0) {
  return LocalHistoryItem{std::move(chapter), kReadAt, percent, "书.txt"};
}

// A history with `count` local entries keyed "k0" (newest) to "k<count-1>".
History history_of(std::size_t count) {
  History history;
  // The newest entry comes first: with count 3, i runs 2, 1, 0 and the keys added are k0, k1, k2.
  for (std::size_t i = count; i-- > 0;) history.histories.emplace_back("k" + std::to_string(count - 1 - i), local_item("c"));
  return history;
}

std::vector<std::string> keys(const History& history) {
  std::vector<std::string> out;
  for (const auto& entry : history.histories) out.push_back(entry.first);
  return out;
}

// A missing file is a normal first start, not an error. The file appears only when the loaded
// value is destroyed at the end of the inner block, so its absence is checked inside and its text
// after.
TEST_F(HistoryTest, FirstStartIsEmptyAndWritesNullAndEmptyList) {
  {
    AppResult<History> history = load_history();
    ASSERT_TRUE(history.ok());
    EXPECT_EQ(history->local_path, std::nullopt);
    EXPECT_TRUE(history->histories.empty());
    EXPECT_TRUE(history->saves_on_drop());
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
  EXPECT_EQ(read_file(file()), "{\n  \"local_path\": null,\n  \"histories\": []\n}");
}

TEST_F(HistoryTest, WritesEveryKeyInOrderAndReadsItBack) {
  History history;
  history.local_path = "/home/读者/books";
  history.histories.emplace_back("https://example.com/book/1",
                                 NetworkHistoryItem{"第二章", kReadAt, 12.5, "网络书", "源一"});
  history.histories.emplace_back("/home/读者/books/书.txt", local_item("第一章 \"开始\""));
  ASSERT_TRUE(save_history(history).ok());
  // The whole text is compared, which fixes the key order, the indentation, the escaped quotes and
  // the 0.0 for a whole percent.
  EXPECT_EQ(read_file(file()),
            "{\n"
            "  \"local_path\": \"/home/读者/books\",\n"
            "  \"histories\": [\n"
            "    [\n"
            "      \"https://example.com/book/1\",\n"
            "      {\n"
            "        \"type\": \"Network\",\n"
            "        \"current_chapter\": \"第二章\",\n"
            "        \"last_read_at\": \"2025-03-08T21:07:45.123456+08:00\",\n"
            "        \"percent\": 12.5,\n"
            "        \"title\": \"网络书\",\n"
            "        \"book_source\": \"源一\"\n"
            "      }\n"
            "    ],\n"
            "    [\n"
            "      \"/home/读者/books/书.txt\",\n"
            "      {\n"
            "        \"type\": \"Local\",\n"
            "        \"current_chapter\": \"第一章 \\\"开始\\\"\",\n"
            "        \"last_read_at\": \"2025-03-08T21:07:45.123456+08:00\",\n"
            "        \"percent\": 0.0,\n"
            "        \"title\": \"书.txt\"\n"
            "      }\n"
            "    ]\n"
            "  ]\n"
            "}");
  AppResult<History> back = load_history();
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(*back, history);
}

// An item may also be an array, with the type first and the fields in their written order, or an
// object with its keys in any order. Unknown keys are ignored and a missing local_path reads as
// none. Both entries must give the same item, with the UTC time moved to the local offset.
TEST_F(HistoryTest, ReadsTheOtherAcceptedForms) {
  write_file(file(), R"({"histories": [
    ["a", ["Local", "第一章", "2025-03-08T13:07:45Z", 50, "书"]],
    ["b", {"title": "书", "percent": 50, "type": "Local", "last_read_at": "2025-03-08T13:07:45Z",
           "current_chapter": "第一章", "book_source": "ignored"}]
  ], "extra": true})");
  {
    AppResult<History> history = load_history();
    ASSERT_TRUE(history.ok()) << history.error().display();
    EXPECT_EQ(history->local_path, std::nullopt);
    ASSERT_EQ(history->histories.size(), 2u);
    const LocalHistoryItem expected{"第一章", LocalDateTime{k20250308T130745Z, 0, 8 * 3600}, 50.0, "书"};
    EXPECT_EQ(history->histories[0].second, HistoryItem(expected));
    EXPECT_EQ(history->histories[1].second, HistoryItem(expected));
  }
  // Leaving the block wrote the value back in the standard form: 50 is now 50.0, Z is now +08:00,
  // and the unknown keys are gone.
  const std::string written = read_file(file());
  EXPECT_NE(written.find("\"percent\": 50.0"), std::string::npos);
  EXPECT_NE(written.find("\"last_read_at\": \"2025-03-08T21:07:45+08:00\""), std::string::npos);
  EXPECT_EQ(written.find("book_source"), std::string::npos);
  EXPECT_EQ(written.find("extra"), std::string::npos);
}

struct MalformedCase {
  std::string text;
  std::string error;
};

// The columns are checked too. A missing `type` is reported at the item's closing brace, column
// 113. A missing field or a bad date in an item of known type is reported one column later:
// without `book_source` the brace is at 132 and the error at 133.
TEST_F(HistoryTest, MalformedFileFailsAsGeneralAndStaysUnchanged) {
  const std::string item = R"("current_chapter": "c", "last_read_at": "2025-03-08T13:07:45Z", "percent": 1, "title": "t")";
  const std::vector<MalformedCase> cases = {
      {R"({"local_path": null})", "missing field `histories` at line 1 column 20"},
      {R"({"histories": [["k", {"type": "Network", )" + item + "}]]}",
       "missing field `book_source` at line 1 column 133"},
      {R"({"histories": [["k", {)" + item + "}]]}", "missing field `type` at line 1 column 113"},
      {R"({"histories": [["k", {"type": "Local", "type": "Local", )" + item + "}]]}",
       "duplicate field `type` at line 1 column 45"},
      {R"({"histories": [["k", {"type": "local", )" + item + "}]]}",
       "unknown variant `local`, expected `Local` or `Network` at line 1 column 37"},
      {R"({"histories": [["k"]]})", "invalid length 1, expected a tuple of size 2 at line 1 column 20"},
      {R"({"histories": [["k", 5]]})", "invalid type: integer `5`, expected internally tagged enum HistoryItem at line 1 column 22"},
      {R"({"histories": [], "local_path": 5})", "invalid type: integer `5`, expected path string at line 1 column 33"},
      {R"({"histories": []} [])", "trailing characters at line 1 column 19"},
      {R"({"histories": [["k", {"type": "Local", "current_chapter": "c", "last_read_at": "2025-03-08", "percent": 1, "title": "t"}]]})",
       "premature end of input at line 1 column 121"},
  };
  for (const auto& c : cases) {
    write_file(file(), c.text);
    {
      AppResult<History> history = load_history();
      ASSERT_FALSE(history.ok()) << c.text;
      EXPECT_EQ(history.error().kind(), AppError::Kind::General);
      EXPECT_EQ(history.error().display(), c.error);
    }
    // The failed result is already destroyed here, so this also proves that it did not write over
    // the user's file.
    EXPECT_EQ(read_file(file()), c.text);
  }
}

TEST_F(HistoryTest, ElementWithThreeValuesFails) {
  write_file(file(), R"({"histories": [["k", ["Local", "c", "2025-03-08T13:07:45Z", 1, "t"], 3]]})");
  EXPECT_FALSE(load_history().ok());
}

TEST(AddHistory, PutsANewEntryFirst) {
  History history = history_of(3);
  history.add_history("new", local_item("x"));
  EXPECT_EQ(keys(history), (std::vector<std::string>{"new", "k0", "k1", "k2"}));
}

// Replacing an entry leaves the size as it is, so nothing is dropped, even from a list that
// already holds 101.
TEST(AddHistory, MovesAnExistingKeyToTheFrontWithItsNewItem) {
  for (std::size_t size : {3u, 100u, 101u}) {
    History history = history_of(size);
    history.add_history("k2", local_item("newer", 40));
    ASSERT_EQ(history.histories.size(), size);
    EXPECT_EQ(keys(history)[0], "k2");
    EXPECT_EQ(keys(history)[1], "k0");
    EXPECT_EQ(keys(history)[2], "k1");
    EXPECT_EQ(std::get<LocalHistoryItem>(history.histories[0].second).current_chapter, "newer");
    if (size > 3) {
      EXPECT_EQ(keys(history)[3], "k3");
    }
  }
}

// One added entry pushes out at most one old one. 100 entries become 101, so k99 goes and k98 is
// last; 101 become 102, lose only k100 and stay at 101.
TEST(AddHistory, DropsExactlyTheOldestEntryBeyondOneHundred) {
  History full = history_of(100);
  full.add_history("new", local_item("x"));
  ASSERT_EQ(full.histories.size(), 100u);
  EXPECT_EQ(keys(full).front(), "new");
  EXPECT_EQ(keys(full).back(), "k98");

  History over = history_of(101);  // possible only through a file edited by hand
  over.add_history("new", local_item("x"));
  ASSERT_EQ(over.histories.size(), 101u);
  EXPECT_EQ(keys(over).back(), "k99");
}

TEST(AddHistory, KeysDifferingInCaseAreDifferent) {
  History history;
  history.add_history("/Books/a.txt", local_item("x"));
  history.add_history("/books/a.txt", local_item("y"));
  EXPECT_EQ(keys(history), (std::vector<std::string>{"/books/a.txt", "/Books/a.txt"}));
}

TEST(AddHistory, NonFinitePercentIsRecordedAsZero) {
  History history;
  history.add_history("a", local_item("x", reading_percent(0, 0)));
  history.add_history("b", NetworkHistoryItem{"c", kReadAt, std::numeric_limits<double>::infinity(), "t", "s"});
  EXPECT_EQ(std::get<NetworkHistoryItem>(history.histories[0].second).percent, 0.0);
  EXPECT_EQ(std::get<LocalHistoryItem>(history.histories[1].second).percent, 0.0);
  EXPECT_DOUBLE_EQ(reading_percent(1, 3), 100.0 / 3);
}

// The entry is put in directly, past the check in add_history, so saving has to replace NaN as
// well; JSON has no form for it.
TEST_F(HistoryTest, NonFinitePercentIsWrittenAsZero) {
  History history;
  history.histories.emplace_back("a", local_item("x", std::numeric_limits<double>::quiet_NaN()));
  ASSERT_TRUE(save_history(history).ok());
  EXPECT_NE(read_file(file()).find("\"percent\": 0.0"), std::string::npos);
  EXPECT_TRUE(load_history().ok());
}

TEST_F(HistoryTest, OnlyTheLoadedValueWritesItself) {
  { History plain = history_of(2); }
  EXPECT_FALSE(std::filesystem::exists(file())) << "a default-constructed history was written";

  std::optional<History> state = *load_history();
  state->add_history("a", local_item("x"));
  {
    History copy = state->clone_for_display();
    EXPECT_FALSE(copy.saves_on_drop());
  }
  EXPECT_FALSE(std::filesystem::exists(file())) << "a display copy was written";

  // The duty to write moves along with the entries. If the moved-from value kept it, the reset
  // below would create the file with an empty history.
  History taken = std::move(*state);
  state.reset();  // the moved-from value has nothing to write
  EXPECT_FALSE(std::filesystem::exists(file()));

  taken.add_history("b", local_item("y"));
  state = std::move(taken);
  // The optional already holds a value, so this assigns to it and does not destroy it. The
  // assignment has to save entries b and a before they are lost.
  state = History();  // replacing writes the replaced value first
  EXPECT_EQ(keys(*load_history()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(HistoryTest, DroppedStateValueWritesItsLatestEntries) {
  {
    std::optional<History> state = *load_history();
    state->local_path = "/books";
    state->add_history("a", local_item("x"));
  }
  AppResult<History> back = load_history();
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->local_path, std::filesystem::path("/books"));
  EXPECT_EQ(keys(*back), (std::vector<std::string>{"a"}));
}

// The byte 0xff cannot occur in UTF-8. The save must find this out before it touches the old file.
TEST_F(HistoryTest, LocalPathThatIsNotUtf8FailsAndLeavesTheFile) {
  write_file(file(), R"({"histories": []})");
  History history;
  history.local_path = std::filesystem::path(std::string("/books/\xff"));
  AppResult<Unit> saved = save_history(history);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().kind(), AppError::Kind::General);
  EXPECT_EQ(saved.error().display(), "path contains invalid UTF-8 characters");
  EXPECT_EQ(read_file(file()), R"({"histories": []})");
}

TEST(HistoryErrors, NoHomeDirectoryIsGeneral) {
  testing::ScopedEnv no_home("HOME", std::string("/nonexistent-scrivly-home"));
  AppResult<History> history = load_history();
  ASSERT_FALSE(history.ok());
  EXPECT_EQ(history.error().kind(), AppError::Kind::General);
  EXPECT_EQ(history.error().display(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace scrivly
