/*
 * Checks how the list of book sources is read from its JSON file and written back. A value that
 * came from a load writes itself when it is dropped, so the tests use inner scopes to fix the
 * moment of the write and read the file after them. Copies, fresh values and moved-from values
 * must not write, and a failed load must leave the file as it was.
 */
#include "cache/book_source_cache.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache/test_files.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using testing::read_file;
using testing::write_file;

constexpr const char* kRuleBookInfo =
    R"({"name": "n", "author": "a", "coverUrl": "c", "intro": "i", "kind": "k", "lastChapter": "l", "tocUrl": "t", "wordCount": "w"})";
constexpr const char* kRuleSearch =
    R"({"bookList": "b", "bookUrl": "u", "name": "n", "author": "a", "coverUrl": "c", "intro": "i", "kind": "k", "lastChapter": "l", "tocUrl": "t", "wordCount": "w"})";

// A source as imported: only the required keys, `ruleContent` in the form given.
std::string source_json(const std::string& name, const std::string& rule_content, const std::string& extra = "") {
  // `rule_content` goes in as raw JSON. `extra` is placed between two keys, so unless it is empty
  // it has to end with a comma.
  return R"({"bookSourceGroup": "g", "bookSourceName": ")" + name +
         R"(", "bookSourceUrl": "https://example.com", "lastUpdateTime": 1700000000000, "searchUrl": "/s?k={{key}}", )" +
         extra + R"("ruleBookInfo": )" + kRuleBookInfo + R"(, "ruleContent": )" + rule_content +
         R"(, "ruleSearch": )" + kRuleSearch + R"(, "ruleToc": {"chapterList": "l", "chapterName": "n", "chapterUrl": "u"}})";
}

// The temporary home is a member, so it outlives the caches made inside the test bodies and their
// writes on drop stay within it.
class BookSourceCacheTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return home_.data() / "book_sources.json"; }
  testing::TempHome home_;
};

TEST_F(BookSourceCacheTest, NoFileGivesAnEmptyListWrittenAtTheEnd) {
  {
    AppResult<BookSourceCache> cache = load_book_source_cache();
    ASSERT_TRUE(cache.ok());
    EXPECT_TRUE(cache->book_sources.empty());
    EXPECT_TRUE(cache->saves_on_drop());
    // Loading alone must not make the file; it appears only when the scope ends.
    EXPECT_FALSE(std::filesystem::exists(file()));
  }
  EXPECT_EQ(read_file(file()), "{\n  \"book_sources\": []\n}");
}

TEST_F(BookSourceCacheTest, WritesEveryKeyOfEverySource) {
  write_file(file(), R"({"book_sources": [)" + source_json("一", R"({"content": "c"})") + ", " +
                         source_json("二", R"({"content": "c", "nextContentUrl": "/p/{{index}}", "start": 2, "end": "e"})",
                                     R"("httpConfig": {"rateLimit": {"maxCount": 3, "fillDuration": 1}}, )") +
                         "]}");
  {
    // The end of this scope rewrites the file from the loaded value. That turns the compact input
    // into the indented text checked below.
    AppResult<BookSourceCache> cache = load_book_source_cache();
    ASSERT_TRUE(cache.ok()) << cache.error().display();
    ASSERT_EQ(cache->book_sources.size(), 2u);
    EXPECT_EQ(cache->book_sources[0].book_source_name, "一");
  }
  const std::string text = read_file(file());
  EXPECT_TRUE(text.starts_with("{\n  \"book_sources\": [\n    {\n      \"bookSourceGroup\": \"g\",\n"
                               "      \"bookSourceName\": \"一\",\n"))
      << text;
  // Optional keys missing from the input are written as null, but the content rule leaves its
  // missing ones out: the first source gets only "content". A fillDuration read as 1 comes back as
  // 1.0, while maxCount stays 3.
  for (const char* fragment : {
           "      \"searchUrl\": \"/s?k={{key}}\",\n"
           "      \"exploreUrl\": null,\n"
           "      \"ruleExploreItem\": null,\n"
           "      \"header\": null,\n"
           "      \"respondTime\": null,\n"
           "      \"httpConfig\": {\n"
           "        \"timeout\": null,\n"
           "        \"header\": null,\n"
           "        \"rateLimit\": null\n"
           "      },\n",
           "      \"ruleContent\": {\n        \"content\": \"c\"\n      },\n      \"ruleExplore\": null,\n",
           "      \"ruleContent\": {\n        \"content\": \"c\",\n        \"nextContentUrl\": \"/p/{{index}}\",\n"
           "        \"start\": 2,\n        \"end\": \"e\"\n      },\n",
           "        \"rateLimit\": {\n          \"maxCount\": 3,\n          \"fillDuration\": 1.0\n        }\n",
       }) {
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
  }
  AppResult<BookSourceCache> back = load_book_source_cache();
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->book_sources.size(), 2u);
  // `back` is still alive here, so this shows that reading the written file does not alter it.
  EXPECT_EQ(read_file(file()), text);
}

struct MalformedCase {
  std::string text;
  std::string error;
};

TEST_F(BookSourceCacheTest, MalformedFileFailsAsJsonAndIsNeverRewritten) {
  std::string nameless = source_json("x", R"({"content": "c"})");
  // The key goes together with its comma and space, so the text stays valid JSON and only the
  // missing field can be the error.
  nameless.replace(nameless.find(R"("bookSourceName": "x", )"), std::string(R"("bookSourceName": "x", )").size(), "");
  // The columns count from 1. In the first case the list's closing brace is at 20 and a space at
  // 21, so the stray brace is at 22. In the last case 18 characters come before the source, so its
  // closing brace is at 18 plus its length.
  const std::vector<MalformedCase> cases = {
      {R"({"book_sources": []} })", "trailing characters at line 1 column 22"},
      {R"({"other": 1})", "missing field `book_sources` at line 1 column 12"},
      {R"({"book_sources": [], "book_sources": []})", "duplicate field `book_sources` at line 1 column 35"},
      // Placed at the closing brace of the source.
      {R"({"book_sources": [)" + nameless + "]}",
       "missing field `bookSourceName` at line 1 column " + std::to_string(18 + nameless.size())},
  };
  for (const auto& c : cases) {
    write_file(file(), c.text);
    {
      AppResult<BookSourceCache> cache = load_book_source_cache();
      ASSERT_FALSE(cache.ok()) << c.text;
      EXPECT_EQ(cache.error().kind(), AppError::Kind::Json);
      EXPECT_EQ(cache.error().display(), c.error);
    }
    // Read after the failed result is gone, so a write on its drop would show as well.
    EXPECT_EQ(read_file(file()), c.text);
  }
}

TEST_F(BookSourceCacheTest, OnlyTheLoadedValueWritesItself) {
  write_file(file(), R"({"book_sources": [)" + source_json("一", R"({"content": "c"})") + "]}");
  // This text is compact while a save writes it indented, so any save would change the file even
  // with equal contents.
  const std::string original = read_file(file());
  std::optional<BookSourceCache> state;
  state = *load_book_source_cache();
  {
    BookSourceCache copy = state->clone_for_display();
    // Emptying the copy makes a wrong write plain: the file would lose its source.
    copy.book_sources.clear();
  }
  { BookSourceCache empty; }
  EXPECT_EQ(read_file(file()), original) << "a copy or an empty value was written";

  BookSourceCache taken = std::move(*state);
  // The move handed the duty to save over to `taken`; dropping what is left in `state` must not
  // write.
  state.reset();
  EXPECT_EQ(read_file(file()), original) << "a moved-from value was written";

  taken.book_sources.push_back(taken.book_sources.front());
  taken.book_sources.back().book_source_name = "二";
  state = std::move(taken);
  // Only the replaced value is written here. The new one is not from a load, so it will not
  // overwrite the file with an empty list later.
  state = BookSourceCache();  // replacing writes the replaced value
  AppResult<BookSourceCache> back = load_book_source_cache();
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->book_sources.size(), 2u);
  EXPECT_EQ(back->book_sources[1].book_source_name, "二");
}

TEST_F(BookSourceCacheTest, WriteFailuresAreReportedButIgnoredOnDrop) {
  {
    BookSourceCache cache = *load_book_source_cache();
    std::filesystem::remove_all(home_.data());
    // The folder has the file's name and is not empty, so neither opening it for writing nor
    // renaming a file over it can succeed.
    std::filesystem::create_directories(home_.data() / "book_sources.json" / "in-the-way");
    // Called directly, the write returns its failure; the drop at the end of the scope has nobody
    // to return it to.
    EXPECT_FALSE(write_book_source_cache(cache.book_sources).ok());
  }  // the drop's write fails silently
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

}  // namespace
}  // namespace scrivly
