// Per-item rules read the list's parsed elements and values in place; these tests hold that
// reading to the one that parses each item's text again, over pages with the shapes that must
// fall back to the text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ruvesta/analyzer/analyzer_manager.h"

namespace scrivly::ruvesta {
namespace {

constexpr std::string_view kTocPage = R"(<!DOCTYPE html><html><head><title>目录</title></head><body>
<div class="list"><dl>
  <dd class="Chapter" data-i="0"><a href="/c/0" title="第1章">第1章 起</a><span>字数 3000</span></dd>
  <dd class="chapter"><a href="/c/1">第2章 &amp; 承</a><!--ad--><b>new</b></dd>
  <dd class="chapter"><p>x<a href="/c/2">第3章</a></p><p>  y  </p></dd>
  <dd class="chapter"><table><tr><td><a href="/c/3">第4章</a></td></tr></table></dd>
  <dd class="chapter"><form action="/f"><a href="/c/4">第5章</a></form></dd>
  <dd class="chapter"><pre>
text</pre><a href="/c/5">第6章</a></dd>
  <dd class="chapter"><select><option>a</option></select><a href="/c/6">第7章</a></dd>
  <dd class="chapter"><!-- a-b --><a href="/c/7">第8章 _______split_______ 半</a></dd>
  <dd class="chapter"></dd>
</dl></div>
<table class="rows"><tr class="row"><td><a href="/t/1">表1</a></td></tr><tr class="row"><td>表2</td></tr></table>
</body></html>)";

constexpr std::string_view kJsonPage =
    R"({"data": {"list": [{"name": "书一", "url": "/b/1", "n": 1, "tags": ["a", "b"], "f": 2.5},
                          {"name": "<p>x</p><p>y</p>", "url": "", "n": -3, "f": 1e21, "o": {"k": null}},
                          "plain", 42, null, [1, [2]], {"name": "_______split_______"}]}})";

const std::vector<std::string> kHtmlListRules = {
    "@css:.list dd", "class.list@tag.dd", "@css:.rows tr", "@css:.rows td", "@css:dd a",
    "@css:.list dd&&.rows tr", "@css:.none||.list dd", "@css:.list@css:dd", "@css:.nothing",
};

const std::vector<std::string> kHtmlItemRules = {
    "@css:a@text", "@css:a@href", "tag.a@text", "tag.a.0@title", "text", "textNodes", "html", "innerHtml",
    "outerHtml", "href", "data-i", "@css:*@class", "@css:body@text", "@css:html@outerHtml", "@css::root@html",
    "@css:head@text", "@css:dd:first-child@text", "@css:.chapter@text", "@css:a:nth-of-type(1)@href",
    "@css:body > *@outerHtml", "@css:p:empty@text", "@css:span@text##\\d+##N", "@put:{k:@css:a@href}@get:{k}",
    "{{@css:a@text}}-x", "@css:a@text&&@css:span@text", "@css:b@text||@css:a@text", "$.x", "@css:[@text",
    "@css:a@text@css:a@text", "@json:$.name", "class.x.y.z.w@text",
    // selectors that test each element alone, read in the item's own tree
    "@css:.CHAPTER@data-i", "@css:dd@class", "@css:A@href", "@css:a[title]@title", "@css:[href^='/c/']@href",
    "@css:a, span@text", "@css:dd.chapter a@text", "@css:*, a@href", "@css:body, a@text", "@css:head, span@text",
    "@css:HTML, b@text", "@css:#none@text", "@css:a[href$='3' i]@href", "@css:a@html", "@css:p@textNodes",
};

const std::vector<std::string> kJsonItemRules = {
    "$.name", "$.url", "@json:$.n", "$.f", "$.tags[*]", "$.o", "$", "$.name@css:p@text", "@css:p@text", "text",
    "{{$.name}}/{{$.url}}", "@put:{u:$.url}@get:{u}", "$.missing||$.name", "$.name&&$.url", "$.name##书##册",
    "$.*", "$..*", "$.tags[-1]", "$.tags[0:1]", "$[?(@ == 'plain')]", "$..k", "$[1][0]", "$.o.*",
};

// The value or the error of one evaluation, as text.
std::string outcome(const EngineResult<std::string>& result) {
  return result ? "ok " + *result : "error " + result.error().debug();
}

// Every item rule over every item of every list rule, read in place and from the text by two
// managers, and a third that reads both ways and stops the program on a difference.
void expect_same_readings(std::string_view page, const std::vector<std::string>& list_rules,
                          const std::vector<std::string>& item_rules) {
  AnalyzerManager in_place = AnalyzerManager::create().value();
  AnalyzerManager from_text = AnalyzerManager::create().value();
  AnalyzerManager both = AnalyzerManager::create().value();
  in_place.set_item_reading(ItemReading::Parsed);
  from_text.set_item_reading(ItemReading::Text);
  both.set_item_reading(ItemReading::Both);
  for (const std::string& list_rule : list_rules) {
    auto items = in_place.get_item_list(list_rule, page);
    ASSERT_TRUE(items.ok()) << list_rule;
    std::vector<std::string> texts;
    for (const ListItem& item : *items) texts.push_back(item.text());
    EXPECT_EQ(texts, *in_place.get_string_list(list_rule, page)) << list_rule;
    for (const ListItem& item : *items) {
      for (const std::string& rule : item_rules) {
        SCOPED_TRACE(list_rule + " / " + rule + " / " + item.text());
        EXPECT_EQ(outcome(in_place.get_string(rule, ContentView(item))), outcome(from_text.get_string(rule, ContentView(item))));
        (void)both.get_string(rule, ContentView(item));
      }
    }
    EXPECT_EQ(in_place.variables(), from_text.variables());
  }
}

TEST(ItemReading, HtmlItemsReadInPlaceGiveWhatTheirTextsGive) {
  expect_same_readings(kTocPage, kHtmlListRules, kHtmlItemRules);
}

TEST(ItemReading, JsonItemsReadAsValuesGiveWhatTheirTextsGive) {
  expect_same_readings(kJsonPage, {"$.data.list", "$.data.list[*].name", "$.data", "$.none", "$.data.list[0]&&$.data.list[1]"},
                       kJsonItemRules);
}

TEST(ItemReading, ItemsThatCannotBeReadInPlaceCarryNoElement) {
  AnalyzerManager manager = AnalyzerManager::create().value();
  auto items = manager.get_item_list("@css:.list dd", kTocPage);
  ASSERT_TRUE(items.ok());
  ASSERT_EQ(items->size(), 10u);
  // Plain items, one with a comment, p and its contents, are read in place; a table, a form, a
  // pre, a select and a comment with a dash are not, nor the two pieces of the item that holds
  // the marker.
  const std::vector<bool> in_place = {true, true, true, false, false, false, false, false, false, true};
  for (std::size_t i = 0; i < in_place.size(); ++i) {
    EXPECT_EQ(static_cast<bool>((*items)[i].parsed().element), in_place[i]) << (*items)[i].text();
  }
  // A marker inside an element cuts it into pieces, which cannot be read in place; the other
  // elements still can.
  auto links = manager.get_item_list("@css:dd a", kTocPage);
  ASSERT_TRUE(links.ok());
  const auto cut = std::find_if(links->begin(), links->end(),
                                [](const ListItem& item) { return item.text().ends_with(" 半</a>"); });
  ASSERT_NE(cut, links->end());
  EXPECT_EQ(std::prev(cut)->text(), R"(<a href="/c/7">第8章 )");
  for (auto item = links->begin(); item != links->end(); ++item) {
    EXPECT_EQ(static_cast<bool>(item->parsed().element), item != cut && item != std::prev(cut)) << item->text();
  }
}

TEST(ItemReading, ListValuesAreTheValuesThemselves) {
  AnalyzerManager manager = AnalyzerManager::create().value();
  auto items = manager.get_item_list("$.data.list", kJsonPage);
  ASSERT_TRUE(items.ok());
  ASSERT_EQ(items->size(), 8u);  // the marker in the last record cuts it in two
  EXPECT_EQ((*items)[0].text(), R"({"f":2.5,"n":1,"name":"书一","tags":["a","b"],"url":"/b/1"})");
  ASSERT_TRUE((*items)[0].parsed().value);
  const scrivly::json::DocumentNode& value = (*items)[0].parsed().value;
  EXPECT_EQ(value.document->to_value(value.index).at("name"), "书一");
  // A list that selects nothing is one empty text, with nothing parsed.
  auto none = manager.get_item_list("$.none.x", kJsonPage);
  ASSERT_TRUE(none.ok());
  ASSERT_EQ(none->size(), 1u);
  EXPECT_EQ((*none)[0].text(), "null");
}

}  // namespace
}  // namespace scrivly::ruvesta
