/*
 * Turns a page or one list element into a record by running the matching rules through an
 * AnalyzerManager. parse_book_list_item builds on parse_book_info, so search hits and full book
 * pages fill a BookInfo by the same code. The manager keeps what rules store between calls, which
 * makes the order of the statements part of the behaviour.
 */
#include "ruvesta/parser/item_builders.h"

namespace scrivly::ruvesta {

EngineResult<BookInfo> parse_book_info(AnalyzerManager& manager, const RuleBookInfo& rules, const ContentView& content) {
  BookInfo info;
  SCRIVLY_TRY_ASSIGN(info.name, manager.get_string(rules.name, content));
  SCRIVLY_TRY_ASSIGN(info.author, manager.get_string(rules.author, content));
  SCRIVLY_TRY_ASSIGN(info.cover_url, manager.get_string(rules.cover_url, content));
  SCRIVLY_TRY_ASSIGN(info.intro, manager.get_string(rules.intro, content));
  SCRIVLY_TRY_ASSIGN(info.kind, manager.get_string(rules.kind, content));
  SCRIVLY_TRY_ASSIGN(info.last_chapter, manager.get_string(rules.last_chapter, content));
  // Kept just as the rule gives it: get_chapters later decides from its beginning whether it is an
  // address to fetch.
  SCRIVLY_TRY_ASSIGN(info.toc_url, manager.get_string(rules.toc_url, content));
  SCRIVLY_TRY_ASSIGN(info.word_count, manager.get_string(rules.word_count, content));
  return info;
}

EngineResult<BookListItem> parse_book_list_item(AnalyzerManager& manager, const RuleSearch& rules,
                                                const ContentView& element) {
  BookListItem item;
  SCRIVLY_TRY_ASSIGN(item.book_url, manager.get_string(rules.book_url, element));
  // One failing book rule fails the whole item, and build_list then drops that element from the
  // list.
  SCRIVLY_TRY_ASSIGN(item.info, parse_book_info(manager, rules.info, element));
  return item;
}

EngineResult<ExploreItem> parse_explore_item(AnalyzerManager& manager, const RuleExploreItem& rules,
                                             const ContentView& element) {
  ExploreItem item;
  SCRIVLY_TRY_ASSIGN(item.title, manager.get_string(rules.title, element));
  SCRIVLY_TRY_ASSIGN(item.url, manager.get_string(rules.url, element));
  return item;
}

EngineResult<Chapter> parse_chapter(AnalyzerManager& manager, const RuleToc& rules, const ContentView& element) {
  Chapter chapter;
  SCRIVLY_TRY_ASSIGN(chapter.name, manager.get_string(rules.chapter_name, element));
  SCRIVLY_TRY_ASSIGN(chapter.url, manager.get_string(rules.chapter_url, element));
  return chapter;
}

}  // namespace scrivly::ruvesta
