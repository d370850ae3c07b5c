// Queries over a document select what they select over the parsed value of the same text: the
// same values in the same order, including repeated and unordered keys.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/json/json.h"
#include "platform/jsonpath/jsonpath.h"

namespace scrivly::jsonpath {
namespace {

// The first text repeats "name" in its third list item and the second repeats "k"; the later value
// must win, giving "三三" and 1. Keys out of order check that members are visited in sorted order,
// as in the parsed value. The third text has an array at its root and several kinds of number.
constexpr std::string_view kDocuments[] = {
    R"({"data": {"list": [
      {"name": "一", "url": "/1", "price": 8.5, "tags": ["x", "y"], "id": 1},
      {"url": "/2", "name": "二", "price": 12, "vip": false, "id": 2},
      {"name": "三", "name": "三三", "id": 3, "author": {"name": "甲"}}
    ], "total": 3, "next": "/p/2"}, "ok": true, "": "blank"})",
    R"({"z": 1, "a": {"z": [1, [2, {"z": 3}]], "b": null}, "m": {"k": 2, "k": 1}})",
    R"([[1, 2, 3, 4, 5], {"b": 2, "a": 1}, "s", -1, 1.5, 18446744073709551615])",
};

// Every query runs over every document, so many find nothing, and both ways must agree on that
// too. Among the matches in the third document, "$[0][::-2]" walks backwards over 1 to 5 and gives
// 5, 3, 1.
constexpr std::string_view kQueries[] = {
    "$",
    "$.data.list",
    "$.data.list[*].name",
    "$.data.list[0].url",
    "$.data.list[-1].name",
    "$.data.*",
    "$.*",
    "$..name",
    "$..*",
    "$..z",
    "$.m.k",
    "$.m.*",
    "$[0][1:4]",
    "$[0][::-2]",
    "$[0][-2:]",
    "$[0][0,2,-1]",
    "$[1].*",
    "$.data.list[?(@.price > 10)].name",
    "$.data.list[?(@.price)].id",
    "$.data.list[?(@.name == '三三')].id",
    "$.data.list[?(@.tags == $.data.list[0].tags)].id",
    "$.data.list[?(@.author)].author.name",
    "$..[?(@ == 1)]",
    "$.a..[?(@.z)]",
    "$..[*,0]..[0,*]",
    "$.data.list[1,0,1]['name','id','name']",
    "$.missing.x",
    "$['']",
    "$[5]",
};

// One dump per line makes the comparison depend on order and on repeated matches, not just on the
// set of values. The selected pointers refer into `value`, which has to outlive the loop.
std::string selected(const JsonPath& path, const nlohmann::json& value) {
  std::string out;
  for (const nlohmann::json* node : path.select(value)) out += node->dump() + "\n";
  return out;
}

std::string selected(const JsonPath& path, const json::Document& document) {
  std::string out;
  for (const json::Document::Index node : path.select(document, document.root())) {
    // Nodes are converted to nlohmann::json before dumping, so both overloads share one key order
    // and number format, and a difference can come only from the selection.
    out += document.to_value(node).dump() + "\n";
  }
  return out;
}

TEST(DocumentSelect, SelectsAsOverTheParsedValue) {
  for (const std::string_view text : kDocuments) {
    const nlohmann::json value = json::parse_value(text).value();
    const json::Document document = json::Document::parse(text).value();
    for (const std::string_view query : kQueries) {
      const JsonPath path = JsonPath::parse(query).value();
      EXPECT_EQ(selected(path, document), selected(path, value)) << query << " over " << text;
    }
  }
}

TEST(DocumentSelect, ANodeIsTheRootOfItsOwnQueries) {
  const json::Document document = json::Document::parse(kDocuments[0]).value();
  // Here the queries start from an inner node. Elements count from 0, so index 2 is the item with
  // the repeated name.
  const json::Document::Index list = document.find(document.find(document.root(), "data"), "list");
  const json::Document::Index third = document.element(list, 2);
  // The document's root has no "name" member, so the same query finds nothing there but one value
  // when started from the list item.
  EXPECT_EQ(selected(JsonPath::parse("$.name").value(), json::Document(document)), "");
  const auto names = JsonPath::parse("$.name").value().select(document, third);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(document.string(names[0]), "三三");
  // The filter never looks at the member under test. It asks for `$.id`, which is 3 in this item
  // and missing at the document's root, so a `$` bound to the whole document would select nothing.
  const auto rooted = JsonPath::parse("$[?($.id == 3)]").value().select(document, third);
  EXPECT_EQ(rooted.size(), 3u);  // each kept member value passes: $ is the node itself
}

}  // namespace
}  // namespace scrivly::jsonpath
