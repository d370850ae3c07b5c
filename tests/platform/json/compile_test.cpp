/*
 * Instantiates reading and writing for sample record types, checks that each sample is read, and
 * prints some of the results without comparing them.
 */
#include <gtest/gtest.h>

#include "platform/json/sample_records.h"

namespace {
using namespace sample;

TEST(JsonCompile, ReadsAndWritesSamples) {
  auto history = json::from_text<History>(R"({"histories": [["k", {"type": "Local", "current_chapter": "c", "percent": 5, "title": "t"}]]})");
  ASSERT_TRUE(history.ok()) << history.error().display();
  auto text = json::to_text(*history);
  ASSERT_TRUE(text.ok());
  std::cout << *text << "\n";
  // ruleToc is given as a list of three strings here, not as an object.
  auto source = json::from_text<Source>(R"({"bookSourceName":"n","lastUpdateTime":1,"ruleContent":{"content":"c"},"ruleSearch":{"bookList":"a","bookUrl":"b","name":"x","author":"y"},"ruleToc":["a","b","c"]})");
  ASSERT_TRUE(source.ok()) << source.error().display();
  std::cout << *json::to_text(*source) << "\n";
  // A chapter is read from a two-element array, by position.
  auto chapters = json::from_text<std::vector<Chapter>>(R"([["a", 1]])");
  ASSERT_TRUE(chapters.ok());
  // Starts from an already parsed value, so no text position is involved.
  auto settings = json::from_value<Settings>(nlohmann::json::parse(R"({"volume":1,"speed":0.8,"voice":"Zm009","auto_play":true})"));
  ASSERT_TRUE(settings.ok()) << settings.error().display();
  std::cout << *json::to_text(*settings) << "\n";
}
}  // namespace
