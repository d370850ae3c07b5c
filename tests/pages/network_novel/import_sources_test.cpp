/*
 * Tests loading book sources from an address, which may be a local file or an http address, and
 * the check made on an address before it is loaded. Each load is run to its end on the test's
 * thread, so the asynchronous loader can be tested like a plain function. The cases sort failures
 * by kind: reading a file, parsing its text and fetching over the network each report their own.
 */
#include "pages/network_novel/import_sources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/runtime/task.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"
#include "support/temp_home.h"

namespace scrivly {
namespace {

using ruvesta::BookSourceErrorKind;

ruvesta::EngineResult<std::vector<ruvesta::BookSource>> load(const std::string& address) {
  return rt::block_on(load_import_sources(address));
}

class ImportSourcesTest : public ::testing::Test {
 protected:
  // Writes in binary mode so that the file has exactly the bytes of the text, which the size limit
  // test depends on.
  std::string file_with(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string source_text(const std::string& name) {
    nlohmann::json s = ruvesta::testing::html_source_json("http://127.0.0.1:1");
    s["bookSourceName"] = name;
    return s.dump();
  }

  testing::TempDir dir_;
};

TEST_F(ImportSourcesTest, FilesGiveTheirValidSourcesOrTheirError) {
  struct Case {
    std::string text;
    std::optional<std::size_t> sources;  // nullopt: fails with `kind`
    // Used only when no source count is given.
    BookSourceErrorKind kind = BookSourceErrorKind::Json;
  };
  const std::string one = source_text("甲");
  // An array drops its invalid entries, so three entries with one bad give 2, but a lone invalid
  // object is an error. White space after the value is accepted, a trailing comma is not.
  const Case cases[] = {
      {one, 1},
      {"[" + one + "," + source_text("乙") + R"(,{"bookSourceName": "坏"}])", 2},
      {one + " \n\t\r\n", 1},
      {one + ",", std::nullopt, BookSourceErrorKind::Json},
      {R"({"bookSourceName": "坏"})", std::nullopt, BookSourceErrorKind::Json},
      {R"("a string")", std::nullopt, BookSourceErrorKind::OtherError},
  };
  // Numbers the files so that each case has its own.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    auto result = load(file_with("case" + std::to_string(n++) + ".json", c.text));
    if (c.sources) {
      ASSERT_TRUE(result.ok()) << result.error().debug();
      EXPECT_EQ(result->size(), *c.sources);
    } else {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error().kind(), c.kind) << result.error().debug();
    }
  }
  EXPECT_EQ(load(file_with("s.json", R"("x")")).error().debug(), "OtherError(value is not object or array)");
}

TEST_F(ImportSourcesTest, OnlyRegularFilesUpToTheCapAreRead) {
  // An empty address is no error; it gives an empty list.
  EXPECT_TRUE(load("").value().empty());
  EXPECT_EQ(load(dir_.path().string()).error().kind(), BookSourceErrorKind::IO);
  EXPECT_EQ(load((dir_.path() / "missing.json").string()).error().kind(), BookSourceErrorKind::IO);
  // The brackets add two bytes, so this file is two over the cap, while the one below, with two
  // spaces fewer, meets it exactly and is still read.
  const std::string big = file_with("big.json", "[" + std::string(kMaxImportFileBytes, ' ') + "]");
  EXPECT_EQ(load(big).error().kind(), BookSourceErrorKind::IO);
  const std::string at_cap = file_with("cap.json", "[" + std::string(kMaxImportFileBytes - 2, ' ') + "]");
  EXPECT_TRUE(load(at_cap).ok());
}

TEST_F(ImportSourcesTest, AddressesAreFetchedWhateverTheStatusWithinTheClientsCaps) {
  ruvesta::testing::BookSite site;
  // The site's 404 page is not JSON; its JSON search answer is an object without book sources.
  auto not_json = load(site.url("/no/such/page"));
  ASSERT_FALSE(not_json.ok());
  // Text that is not JSON counts as an Http error when it was fetched, unlike the same trouble in
  // a file, which is a Json error.
  EXPECT_EQ(not_json.error().kind(), BookSourceErrorKind::Http);
  EXPECT_EQ(load(site.url("/huge")).error().kind(), BookSourceErrorKind::Http);
  // The unknown scheme still begins with http, so it goes to the client; taken as a file path it
  // would have given an IO error.
  EXPECT_EQ(load("httpx://127.0.0.1:1/").error().kind(), BookSourceErrorKind::Http);
  EXPECT_EQ(load("http://127.0.0.1:1/down").error().kind(), BookSourceErrorKind::Http);
}

TEST(ValidateSourceAddress, HttpPrefixOrAnExistingEntry) {
  // Only the prefix is looked at, so the bare word passes.
  EXPECT_TRUE(validate_source_address("http").accepted);
  EXPECT_TRUE(validate_source_address("https://x").accepted);
  // An existing folder passes this check, although loading one fails with an IO error.
  EXPECT_TRUE(validate_source_address("/").accepted);
  for (const char* rejected : {"", "/no/such/path/here", "ftp://x"}) {
    const Validation v = validate_source_address(rejected);
    EXPECT_FALSE(v.accepted) << rejected;
    EXPECT_EQ(v.message, "请输入正确的书源地址");
  }
}

}  // namespace
}  // namespace scrivly
