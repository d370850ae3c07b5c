// The rule evaluator: a fuzzed rule over a fixed HTML page and a fixed JSON page, as one text and
// as a list. The time per input is bounded by the fuzzer's timeout: a slow rule is a finding.
//
// Every way of evaluating a rule must give the same outcome: kWays lists them, and each is
// compared with the first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "fuzz/support/fuzz_check.h"
#include "ruvesta/analyzer/analyzer_manager.h"

using namespace scrivly;
using ruvesta::AnalyzerManager;

namespace {

constexpr std::string_view kHtmlPage =
    "<html><head><title>书目</title></head><body><div class='book-list' id=list>"
    "<h1>Head</h1><ul><li class=item data-id=b1><a href='/book/1'>Book One</a><span>作者甲</span></li>"
    "<li class=item data-id=b2><a href='/book/2'>第二本</a><span>author b</span></li></ul>"
    "<p class=intro>简介：<br>第一行<br>second line &amp; more</p><img src='/c.jpg'></div></body></html>";

constexpr std::string_view kJsonPage =
    R"({"code": 0, "data": {"list": [{"id": "a", "name": "第一本", "author": "甲", "words": 12000},)"
    R"( {"id": "b", "name": "Two", "author": null, "tags": ["x", "y"]}], "next": "/page/2", "n": 1.5}})";

const nlohmann::json& variables() {
  static const nlohmann::json value = {{"key", "value"}, {"page", 2}, {"empty", ""}};
  return value;
}

const AnalyzerManager& prototype() {
  static const AnalyzerManager manager = *AnalyzerManager::create();
  return manager;
}

template <class T>
std::string outcome(const ruvesta::EngineResult<T>& result) {
  if (!result.ok()) return "error: " + result.error().display();
  if constexpr (std::is_same_v<T, std::string>) {
    return "text: " + *result;
  } else {
    std::string out = "list:";
    for (const std::string& item : *result) out += "\n" + item;
    return out;
  }
}

// The outcomes of one rule over both pages, on a manager of its own (stores start empty), and as
// a per-item rule over each page's list items. Items are read both in place and from their text,
// and the manager aborts with both results when the two differ.
std::string evaluate(std::string_view rule) {
  std::string out;
  constexpr std::pair<std::string_view, std::string_view> kPagesAndItems[] = {
      {kHtmlPage, "@css:li"}, {kJsonPage, "$.data.list[*]"}};
  for (const auto& [page, item_rule] : kPagesAndItems) {
    AnalyzerManager manager = prototype();
    out += outcome(manager.get_string(rule, page, variables())) + "\n";
    out += outcome(manager.get_string_list(rule, page)) + "\n";
    manager.set_item_reading(ruvesta::ItemReading::Both);
    auto items = manager.get_item_list(item_rule, page);
    if (!items.ok()) continue;
    for (const ruvesta::ListItem& item : *items)
      out += outcome(manager.get_string(rule, ruvesta::ContentView(item))) + "\n";
  }
  return out;
}

struct Way {
  std::string_view name;
  std::string (*evaluate)(std::string_view rule);
};

constexpr std::array kWays = {Way{"default", evaluate}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rule = fuzz::as_text(data, size);
  const std::string first = kWays[0].evaluate(rule);
  for (std::size_t i = 1; i < kWays.size(); ++i) {
    fuzz::check(kWays[i].evaluate(rule) == first, kWays[i].name);
  }
  return 0;
}
