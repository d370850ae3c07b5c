/*
 * Checks the caches that hold the reading position of local and network novels, along with the MD5
 * digests that name their files and the encoding labels stored in them. A local cache is found
 * through the canonical path of the novel, so the novel must exist; a network cache is found
 * through the URL text alone. The tests save and load through the public functions, or write a
 * file by hand at the computed path to try other forms. A failed load tells its causes apart by
 * error kind: Io for a cache never saved, Json for one that cannot be read, and General for a
 * missing novel.
 */
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cache/local_novel_cache.h"
#include "cache/md5.h"
#include "cache/network_novel_cache.h"
#include "cache/network_novel_cache_json.h"
#include "cache/test_files.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using testing::read_file;
using testing::write_file;

TEST(Md5, GivesLowerCaseHexDigits) {
  EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5_hex("/小说/书.txt"), "3dbdb2948ac4d767086e94606003af08");
}

// Lengths around the block size of 64 bytes and the 56 bytes after which the length field
// needs a block of its own, and one long input of many blocks.
TEST(Md5, LengthsAroundTheBlockEdges) {
  // MD5 adds one byte and an 8-byte length to the input. 55 + 1 + 8 = 64 fills one block exactly,
  // while 56 needs a second; 119 fills two blocks and 120 needs a third.
  const struct {
    std::string input;
    std::string_view digest;
  } cases[] = {
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  for (const auto& c : cases) EXPECT_EQ(md5_hex(c.input), c.digest) << c.input.size() << " bytes";
}

struct LabelCase {
  std::string label;
  std::optional<TextEncoding> encoding;
};

// Case and ASCII white space at the ends do not matter, but a space inside or a no-break space in
// front makes the label unknown. A plain utf-16 means little-endian, and gb18030 is not taken as
// GBK.
TEST(TextEncodingLabels, FollowTheEncodingStandardForTheFourEncodings) {
  const std::vector<LabelCase> cases = {
      {"UTF-8", TextEncoding::Utf8},     {"utf-8", TextEncoding::Utf8},       {" utf8 ", TextEncoding::Utf8},
      {"\tUnicode-1-1-UTF-8\n", TextEncoding::Utf8}, {"GBK", TextEncoding::Gbk}, {"gb2312", TextEncoding::Gbk},
      {"x-gbk", TextEncoding::Gbk},      {"UTF-16LE", TextEncoding::Utf16Le}, {"utf-16", TextEncoding::Utf16Le},
      {"unicode", TextEncoding::Utf16Le}, {"UTF-16BE", TextEncoding::Utf16Be}, {"unicodefffe", TextEncoding::Utf16Be},
      {"utf 8", std::nullopt},           {"\xc2\xa0utf8", std::nullopt},     {"", std::nullopt},
      {"gb18030", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(encoding_for_label(c.label), c.encoding) << c.label;
  // Saving writes the encoding by name, so each name must itself be a label that leads back to the
  // same encoding.
  for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Gbk, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    EXPECT_EQ(encoding_for_label(encoding_name(e)), e);
  }
}

class LocalNovelCacheTest : public ::testing::Test {
 protected:
  // The novel has to be on disk before any test asks for its cache path, because a path that does
  // not exist has no canonical form.
  LocalNovelCacheTest() {
    novel_ = home_.path() / "小说" / "书.txt";
    write_file(novel_, "第一章\n");
  }
  std::filesystem::path local_dir() const { return home_.data() / "local"; }
  LocalNovelCache sample() const {
    return LocalNovelCache{{{"第一章", 0}, {"第二章 \"续\"", 1024}}, TextEncoding::Gbk, 1, 0.25, novel_};
  }

  testing::TempHome home_;
  std::filesystem::path novel_;
};

// Four spellings of one novel must share one cache file, or the position saved through one would
// not be found through another. In the third, link/.. is the parent of the link's target, which is
// the temporary home itself.
TEST_F(LocalNovelCacheTest, FileIsNamedByTheCanonicalPath) {
  std::filesystem::create_directory_symlink(home_.path() / "小说", home_.path() / "link");
  std::filesystem::path expected = local_dir() / (md5_hex(novel_.string()) + ".json");
  // The two relative forms need the home as working directory. That setting belongs to the whole
  // process, so the old one is kept and put back after the loop.
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(home_.path());
  for (const std::filesystem::path& form : {novel_, std::filesystem::path("小说/书.txt"),
                                            std::filesystem::path("./link/../小说/书.txt"), home_.path() / "link/书.txt"}) {
    AppResult<std::filesystem::path> path = local_novel_cache_path(form);
    ASSERT_TRUE(path.ok()) << form;
    EXPECT_EQ(*path, expected) << form;
  }
  std::filesystem::current_path(old_cwd);
}

TEST_F(LocalNovelCacheTest, WritesTheKeysInOrderAndReadsThemBack) {
  ASSERT_TRUE(save_local_novel_cache(sample()).ok());
  const std::string text = read_file(*local_novel_cache_path(novel_));
  // Each chapter is written as an array of its title and number. The path is joined in at run time
  // because it depends on the temporary home.
  EXPECT_EQ(text, "{\n"
                  "  \"chapters\": [\n"
                  "    [\n"
                  "      \"第一章\",\n"
                  "      0\n"
                  "    ],\n"
                  "    [\n"
                  "      \"第二章 \\\"续\\\"\",\n"
                  "      1024\n"
                  "    ]\n"
                  "  ],\n"
                  "  \"encoding\": \"GBK\",\n"
                  "  \"current_chapter\": 1,\n"
                  "  \"line_percent\": 0.25,\n"
                  "  \"path\": \"" + novel_.string() + "\"\n"
                  "}");
  AppResult<LocalNovelCache> back = load_local_novel_cache(novel_);
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(*back, sample());
}

// The array form holds its values in the order in which the keys are written: chapters, encoding,
// current_chapter, line_percent, path. The first text is an array too, but fails because a string
// stands where the chapter list belongs. In the object form the key order is free and unknown keys
// are skipped. The stored path /x does not stop the load, although another path was asked for.
TEST_F(LocalNovelCacheTest, ReadsOtherLabelsAndTheArrayForm) {
  const std::filesystem::path file = *local_novel_cache_path(novel_);
  write_file(file, R"(["chapters" , "ignored"])");
  EXPECT_FALSE(load_local_novel_cache(novel_).ok());

  write_file(file, R"([[], " utf8 ", 0, 1, "/x"])");
  AppResult<LocalNovelCache> array_form = load_local_novel_cache(novel_);
  ASSERT_TRUE(array_form.ok()) << array_form.error().display();
  EXPECT_TRUE(array_form->chapters.empty());
  EXPECT_EQ(array_form->encoding, TextEncoding::Utf8);
  EXPECT_EQ(array_form->line_percent, 1.0);

  write_file(file, R"({"path": "/x", "line_percent": 0, "current_chapter": 3, "encoding": "unicode", "chapters": [], "more": 1})");
  AppResult<LocalNovelCache> object_form = load_local_novel_cache(novel_);
  ASSERT_TRUE(object_form.ok()) << object_form.error().display();
  EXPECT_EQ(object_form->encoding, TextEncoding::Utf16Le);
  EXPECT_EQ(object_form->current_chapter, 3u);
}

struct MalformedCase {
  std::string text;
  std::string error;
};

// For a bad value the column is where that value ends: "latin1" ends at 37, and the surplus third
// value of a chapter stands at 24. When several keys are missing, the first in written order is
// named: {"line_percent": 0} lacks four, and `chapters` is reported.
TEST_F(LocalNovelCacheTest, MalformedCacheFailsAsJsonWithPosition) {
  const std::string rest = R"("current_chapter": 0, "line_percent": 0, "path": "/x")";
  const std::vector<MalformedCase> cases = {
      {R"({"chapters": [], "encoding": "latin1", )" + rest + "}",
       "invalid encoding label: latin1 at line 1 column 37"},
      {R"({"chapters": [["a", 1, 2]], "encoding": "gbk", )" + rest + "}",
       "trailing characters at line 1 column 24"},
      {R"({"chapters": [["a", -1]], "encoding": "gbk", )" + rest + "}",
       "invalid value: integer `-1`, expected u64 at line 1 column 22"},
      {R"({"chapters": [], "encoding": "gbk", "current_chapter": -2, "line_percent": 0, "path": "/x"})",
       "invalid value: integer `-2`, expected u64 at line 1 column 57"},
      {R"({"chapters": [], "encoding": "gbk", "current_chapter": 0, "line_percent": 0, "path": null})",
       "invalid type: null, expected path string at line 1 column 89"},
      {R"({"line_percent": 0})", "missing field `chapters` at line 1 column 19"},
      {R"({"chapters": [], "encoding": "gbk", )" + rest + "} x", "trailing characters at line 1 column 92"},
  };
  const std::filesystem::path file = *local_novel_cache_path(novel_);
  for (const auto& c : cases) {
    write_file(file, c.text);
    AppResult<LocalNovelCache> cache = load_local_novel_cache(novel_);
    ASSERT_FALSE(cache.ok()) << c.text;
    EXPECT_EQ(cache.error().kind(), AppError::Kind::Json) << c.text;
    EXPECT_EQ(cache.error().display(), c.error);
  }
}

// Asking for a cache creates the `local` folder even when there is nothing to load, but must not
// leave an empty cache file that a later load would fail on.
TEST_F(LocalNovelCacheTest, NeverSavedCacheIsIoAndCreatesOnlyTheFolder) {
  AppResult<LocalNovelCache> cache = load_local_novel_cache(novel_);
  ASSERT_FALSE(cache.ok());
  EXPECT_EQ(cache.error().kind(), AppError::Kind::Io);
  EXPECT_TRUE(std::filesystem::is_directory(local_dir()));
  EXPECT_TRUE(std::filesystem::is_empty(local_dir()));
}

// A folder in the cache file's place opens but cannot be read: that is a read failure (Json), not
// a missing cache (Io).
TEST_F(LocalNovelCacheTest, AFolderInTheCacheFilesPlaceFailsAsJson) {
  std::filesystem::create_directories(*local_novel_cache_path(novel_));
  AppResult<LocalNovelCache> cache = load_local_novel_cache(novel_);
  ASSERT_FALSE(cache.ok());
  EXPECT_EQ(cache.error().kind(), AppError::Kind::Json);
  EXPECT_EQ(cache.error().display(), "Is a directory (os error 21)");
}

// The cache is saved first, so a missing cache, which would be Io, cannot be the cause. Loading
// and saving both need the canonical path of the novel, and that step fails once the novel is
// gone.
TEST_F(LocalNovelCacheTest, DeletedNovelFileFailsAsGeneralBeforeAnyFile) {
  ASSERT_TRUE(save_local_novel_cache(sample()).ok());
  std::filesystem::remove(novel_);
  for (AppError::Kind kind : {load_local_novel_cache(novel_).error().kind(), save_local_novel_cache(sample()).error().kind()}) {
    EXPECT_EQ(kind, AppError::Kind::General);
  }
  EXPECT_EQ(load_local_novel_cache(novel_).error().display(), "No such file or directory (os error 2)");
}

// JSON has no form for NaN; writing 0.0 keeps the file readable for the next load.
TEST_F(LocalNovelCacheTest, NonFinitePositionIsWrittenAsZero) {
  LocalNovelCache cache = sample();
  cache.line_percent = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(save_local_novel_cache(cache).ok());
  AppResult<LocalNovelCache> back = load_local_novel_cache(novel_);
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(back->line_percent, 0.0);
}

// Bad bytes are treated differently in the file name and in the content. For the name, 0xff
// becomes U+FFFD before hashing, so a cache path can still be computed. For the stored `path` it
// is an error, and no file is created.
TEST_F(LocalNovelCacheTest, PathThatIsNotUtf8IsNotWritten) {
  const std::filesystem::path odd = home_.path() / std::string("\xff.txt");
  write_file(odd, "x");
  LocalNovelCache cache = sample();
  cache.path = odd;
  AppResult<Unit> saved = save_local_novel_cache(cache);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().kind(), AppError::Kind::Json);
  EXPECT_EQ(saved.error().display(), "path contains invalid UTF-8 characters");
  const std::filesystem::path file = *local_novel_cache_path(odd);
  EXPECT_EQ(file.filename(), md5_hex((home_.path() / "\xef\xbf\xbd.txt").string()) + ".json");
  EXPECT_FALSE(std::filesystem::exists(file));
}

NetworkNovelCache network_sample(std::string url) {
  return NetworkNovelCache{
      .book = {.book_url = std::move(url),
               .info = {"作者", "https://example.com/c.jpg", "简介", "玄幻", "第九章", "书名", "https://example.com/toc",
                        "10万字"}},
      .book_source_url = "https://example.com",
      .book_source_name = "源",
      .current_chapter = 3,
      .current_chapter_name = "第四章",
      .line_percent = 0.5,
      .chapter_percent = 37.5,
  };
}

// The URL is hashed without any tidying: a final slash or a capital letter in the host gives
// another file. A cache is found again only with the same text it was saved under.
TEST(NetworkNovelCache, FileIsNamedByTheUrlExactlyAsGiven) {
  testing::TempHome home;
  EXPECT_EQ(*network_novel_cache_path("https://example.com/book/1"),
            home.data() / "network" / "0e45b14f4223f8438103939a966cd2ac.json");
  std::vector<std::filesystem::path> paths;
  for (const char* url : {"https://example.com/book/1", "https://example.com/book/1/", "https://Example.com/book/1"}) {
    paths.push_back(*network_novel_cache_path(url));
  }
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_NE(paths[0], paths[2]);
}

TEST(NetworkNovelCache, WritesTheBookKeysFirstAndReadsThemBack) {
  testing::TempHome home;
  NetworkNovelCache cache = network_sample("https://example.com/book/1");
  ASSERT_TRUE(save_network_novel_cache(cache).ok());
  // The book and its info are nested in the struct but flattened in the file: their keys stand at
  // the top level, before those of the source and the position.
  EXPECT_EQ(read_file(*network_novel_cache_path("https://example.com/book/1")),
            "{\n"
            "  \"book_url\": \"https://example.com/book/1\",\n"
            "  \"author\": \"作者\",\n"
            "  \"cover_url\": \"https://example.com/c.jpg\",\n"
            "  \"intro\": \"简介\",\n"
            "  \"kind\": \"玄幻\",\n"
            "  \"last_chapter\": \"第九章\",\n"
            "  \"name\": \"书名\",\n"
            "  \"toc_url\": \"https://example.com/toc\",\n"
            "  \"word_count\": \"10万字\",\n"
            "  \"book_source_url\": \"https://example.com\",\n"
            "  \"book_source_name\": \"源\",\n"
            "  \"current_chapter\": 3,\n"
            "  \"current_chapter_name\": \"第四章\",\n"
            "  \"line_percent\": 0.5,\n"
            "  \"chapter_percent\": 37.5\n"
            "}");
  AppResult<NetworkNovelCache> back = load_network_novel_cache("https://example.com/book/1");
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(*back, cache);
}

TEST(NetworkNovelCache, ExtraKeysAreDroppedAtTheNextSave) {
  testing::TempHome home;
  const std::string url = "https://example.com/b";
  const std::filesystem::path file = *network_novel_cache_path(url);
  std::string text = *json::to_text(network_sample(url));
  // Index 1 is just after the opening brace, so the extra key becomes the first in the object.
  text.insert(1, "\"extra\": [1, 2], ");
  write_file(file, text);
  AppResult<NetworkNovelCache> cache = load_network_novel_cache(url);
  ASSERT_TRUE(cache.ok()) << cache.error().display();
  ASSERT_TRUE(save_network_novel_cache(*cache).ok());
  EXPECT_EQ(read_file(file).find("extra"), std::string::npos);
}

TEST(NetworkNovelCache, MalformedCacheFailsAsJson) {
  testing::TempHome home;
  const std::string url = "https://example.com/b";
  const std::filesystem::path file = *network_novel_cache_path(url);
  std::string full = *json::to_text(network_sample(url), json::Layout::Compact);
  // Gives the JSON text without the named keys. nlohmann::json sorts object keys, so the order is
  // no longer that of `full`; the loop below compares only the start of each message and leaves
  // the column number open.
  auto without = [&](std::vector<std::string> keys) {
    json::Result<nlohmann::json> value = json::parse_value(full);
    for (const auto& key : keys) value->erase(key);
    return value->dump();
  };
  // Missing fields of the cache itself are reported before those of the book info: with `author`
  // and `chapter_percent` both gone, `chapter_percent` is named. The array form, which a local
  // cache accepts, is refused here.
  const std::vector<MalformedCase> cases = {
      {without({"word_count"}), "missing field `word_count`"},
      {without({"author", "chapter_percent"}), "missing field `chapter_percent`"},
      {without({"name", "toc_url"}), "missing field `name`"},
      {R"(["https://example.com/b"])", "invalid type: sequence, expected struct NetworkNovelCache"},
  };
  for (const auto& c : cases) {
    write_file(file, c.text);
    AppResult<NetworkNovelCache> cache = load_network_novel_cache(url);
    ASSERT_FALSE(cache.ok()) << c.text;
    EXPECT_EQ(cache.error().kind(), AppError::Kind::Json);
    EXPECT_TRUE(cache.error().display().starts_with(c.error + " at line 1 column ")) << cache.error().display();
  }
}

TEST(NetworkNovelCache, NeverSavedIsIoAndZeroChaptersAreWrittenFinite) {
  testing::TempHome home;
  AppResult<NetworkNovelCache> missing = load_network_novel_cache("https://example.com/none");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind(), AppError::Kind::Io);
  // Even the failed load has created the folder.
  EXPECT_TRUE(std::filesystem::is_directory(home.data() / "network"));

  NetworkNovelCache cache = network_sample("https://example.com/empty");
  const double zero = 0;
  // `zero` is a double, so 0 / zero is a floating-point division that gives NaN, and NaN times 100
  // is still NaN. Saving must turn this, and the infinity below, into 0.0.
  cache.chapter_percent = 0 / zero * 100;
  cache.line_percent = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(save_network_novel_cache(cache).ok());
  AppResult<NetworkNovelCache> back = load_network_novel_cache("https://example.com/empty");
  ASSERT_TRUE(back.ok()) << back.error().display();
  EXPECT_EQ(back->chapter_percent, 0.0);
  EXPECT_EQ(back->line_percent, 0.0);
}

}  // namespace
}  // namespace scrivly
