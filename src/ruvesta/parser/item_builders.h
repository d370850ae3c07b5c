#pragma once
// Records built from one element of a page (or one whole page) by evaluating a rule record's
// rules on it with get_string, in field order, without variables. The first failing rule is the
// builder's failure.

#include <string_view>
#include <vector>

#include "ruvesta/analyzer/analyzer_manager.h"
#include "ruvesta/book/book_info.h"
#include "ruvesta/book/book_list_item.h"
#include "ruvesta/book/chapter.h"
#include "ruvesta/book/explore_item.h"
#include "ruvesta/book_source/rule/rule_book_info.h"
#include "ruvesta/book_source/rule/rule_explore_item.h"
#include "ruvesta/book_source/rule/rule_search.h"
#include "ruvesta/book_source/rule/rule_toc.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// name, author, coverUrl, intro, kind, lastChapter, tocUrl, wordCount: a rule may store with
// "@put:" what a later one reads.
EngineResult<BookInfo> parse_book_info(AnalyzerManager& manager, const RuleBookInfo& rules, const ContentView& content);
// bookUrl, then the book rules held inside the RuleSearch.
EngineResult<BookListItem> parse_book_list_item(AnalyzerManager& manager, const RuleSearch& rules,
                                                const ContentView& element);
EngineResult<ExploreItem> parse_explore_item(AnalyzerManager& manager, const RuleExploreItem& rules,
                                             const ContentView& element);
EngineResult<Chapter> parse_chapter(AnalyzerManager& manager, const RuleToc& rules, const ContentView& element);

// The elements that `list_rule` cuts out of `page`, each turned into an item by `build`
// (AnalyzerManager&, const ContentView& element) -> EngineResult<Item>. An element whose item
// fails is left out; a failing list rule fails the whole list.
template <class Item, class Build>
EngineResult<std::vector<Item>> build_list(AnalyzerManager& manager, std::string_view list_rule,
                                           std::string_view page, Build&& build) {
  SCRIVLY_TRY_ASSIGN(const std::vector<ListItem> elements, manager.get_item_list(list_rule, page));
  std::vector<Item> items;
  items.reserve(elements.size());
  for (const ListItem& element : elements) {
    EngineResult<Item> item = build(manager, ContentView(element));
    if (item) items.push_back(std::move(item).value());
  }
  return items;
}

}  // namespace scrivly::ruvesta
