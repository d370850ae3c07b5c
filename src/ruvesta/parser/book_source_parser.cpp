/*
 * Runs a book source's rules against its site: an operation works out an address, fetches the page
 * as UTF-8 text and applies the rules to it to get books, categories, chapters or text. A failed
 * fetch ends the operation with its error. The operations share temp_, the last book page:
 * get_book_info stores it, and get_chapters reads it when the book's toc_url is not an address to
 * fetch. In that case get_book_info must have run before, for the same book.
 */
#include "ruvesta/parser/book_source_parser.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/json.h"
#include "platform/text/utf8.h"
#include "ruvesta/error/platform/platform_errors.h"
#include "ruvesta/parser/item_builders.h"
#include "ruvesta/utils/parse_integer.h"
#include "ruvesta/utils/split.h"

namespace scrivly::ruvesta {

namespace {

// The builder holds `rules` by reference, so they must outlive it; the callers pass rules owned by
// book_source_ and use the builder at once.
auto book_list_item_builder(const RuleSearch& rules) {
  return [&rules](AnalyzerManager& manager, const ContentView& element) {
    return parse_book_list_item(manager, rules, element);
  };
}

// Decides between a request and the kept book page in get_chapters. An empty text, or one such as
// "toc.html", means the kept page.
bool is_fetched_toc(std::string_view toc_url) { return toc_url.starts_with('/') || toc_url.starts_with("http"); }

std::string join_pages(const std::vector<std::string>& contents) {
  std::size_t size = 0;
  // Counts one separator more than is written, which only over-reserves: pages of 3 and 4 bytes
  // reserve 11 and fill 9.
  for (const std::string& content : contents) size += content.size() + 2;
  std::string joined;
  joined.reserve(size);
  for (std::size_t i = 0; i < contents.size(); ++i) {
    if (i > 0) joined += "  ";
    joined += contents[i];
  }
  return joined;
}

}  // namespace

EngineResult<BookSourceParser> BookSourceParser::create(BookSource book_source, const RequestLimits& limits) {
  SCRIVLY_TRY_ASSIGN(HttpClient http_client, HttpClient::create(book_source, limits));
  SCRIVLY_TRY_ASSIGN(AnalyzerManager analyzer_manager, AnalyzerManager::create());
  // `book_source` is moved only here, after the HTTP client has been built from it.
  return BookSourceParser(std::move(book_source), std::move(http_client), std::move(analyzer_manager));
}

// The status is not looked at, so an error page that arrives as a response is returned as text
// like any other page.
rt::Awaitable<EngineResult<std::string>> BookSourceParser::fetch_text(std::string url) const {
  auto request = http_client_.get(std::move(url));
  auto response = co_await std::move(request);
  if (!response) co_return err(std::move(response).error());
  // A valid body is the text as it is; only a body with invalid sequences is copied.
  std::string& body = response->body;
  if (text::is_valid_utf8(body)) co_return std::move(body);
  co_return text::decode_utf8_lossy(body);
}

rt::Awaitable<EngineResult<std::vector<BookListItem>>> BookSourceParser::search_books(std::string key,
                                                                                       std::uint32_t page,
                                                                                       std::uint32_t page_size) {
  nlohmann::json variables = {{"key", std::move(key)}, {"page", page}, {"page_size", page_size}};
  auto addresses = analyzer_manager_.get_string(book_source_.search_url, "", std::move(variables));
  if (!addresses) co_return err(std::move(addresses).error());
  std::string body;
  // The search rule may give several addresses separated by commas. They are requested in order
  // and each body replaces the one before, so for "a,b" both are fetched but only b's page is
  // parsed; the request to a counts just for its effects, such as cookies. The views point into
  // `addresses`, which must live until the loop ends.
  for (std::string_view address : split_all(*addresses, ",")) {
    auto request = fetch_text(std::string(address));
    auto fetched = co_await std::move(request);
    if (!fetched) co_return err(std::move(fetched).error());
    body = std::move(fetched).value();
  }
  const RuleSearch& rules = book_source_.rule_search;
  co_return build_list<BookListItem>(analyzer_manager_, rules.book_list, body, book_list_item_builder(rules));
}

rt::Awaitable<EngineResult<std::vector<BookListItem>>> BookSourceParser::explore_books(std::string url,
                                                                                        std::uint32_t page,
                                                                                        std::uint32_t page_size) {
  // Tested before any request is sent; the dereference of rule_explore below relies on it.
  if (!book_source_.rule_explore) co_return err(BookSourceError::other("explore rule is none"));
  nlohmann::json variables = {{"page", page}, {"page_size", page_size}};
  auto address = analyzer_manager_.get_string(url, "", std::move(variables));
  if (!address) co_return err(std::move(address).error());
  auto request = fetch_text(std::move(address).value());
  auto body = co_await std::move(request);
  if (!body) co_return err(std::move(body).error());
  const RuleSearch& rules = *book_source_.rule_explore;
  co_return build_list<BookListItem>(analyzer_manager_, rules.book_list, *body, book_list_item_builder(rules));
}

rt::Awaitable<EngineResult<std::vector<ExploreItem>>> BookSourceParser::get_explore_items() {
  if (!book_source_.explore_url) co_return std::vector<ExploreItem>{};
  // explore_url has two meanings. Without rule_explore_item it is itself the JSON list of
  // categories and nothing is fetched; with it, it is the list rule applied to the page at
  // book_source_url.
  if (!book_source_.rule_explore_item) {
    auto items = json::from_text<std::vector<ExploreItem>>(*book_source_.explore_url);
    if (!items) co_return err(from_json_error(items.error()));
    co_return std::move(items).value();
  }
  auto request = fetch_text(book_source_.book_source_url);
  auto body = co_await std::move(request);
  if (!body) co_return err(std::move(body).error());
  const RuleExploreItem& rules = *book_source_.rule_explore_item;
  co_return build_list<ExploreItem>(analyzer_manager_, *book_source_.explore_url, *body,
                                    [&rules](AnalyzerManager& manager, const ContentView& element) {
                                      return parse_explore_item(manager, rules, element);
                                    });
}

rt::Awaitable<EngineResult<BookInfo>> BookSourceParser::get_book_info(std::string book_url) {
  auto request = fetch_text(std::move(book_url));
  auto page = co_await std::move(request);
  if (!page) co_return err(std::move(page).error());
  EngineResult<BookInfo> info = parse_book_info(analyzer_manager_, book_source_.rule_book_info, *page);
  // The page is moved only after parsing has read it, and it is kept even when parsing failed. A
  // failed fetch returns earlier and leaves the previous page in place.
  temp_ = std::move(page).value();
  co_return info;
}

rt::Awaitable<EngineResult<std::vector<Chapter>>> BookSourceParser::get_chapters(BookInfo book_info) {
  std::string fetched;
  // A pointer lets the kept page be read without copying it. Nothing suspends between setting it
  // to temp_ and the use below.
  const std::string* page = &fetched;  // the fetched page, or the kept book page
  if (is_fetched_toc(book_info.toc_url)) {
    auto request = fetch_text(std::move(book_info.toc_url));
    auto body = co_await std::move(request);
    if (!body) co_return err(std::move(body).error());
    fetched = std::move(body).value();
  } else if (temp_) {
    page = &*temp_;
  } else {
    // No book page has been fetched by this parser yet, so there is nothing to apply the chapter
    // rules to.
    co_return err(BookSourceError::other("temp is none"));
  }
  const RuleToc& rules = book_source_.rule_toc;
  co_return build_list<Chapter>(analyzer_manager_, rules.chapter_list, *page,
                                [&rules](AnalyzerManager& manager, const ContentView& element) {
                                  return parse_chapter(manager, rules, element);
                                });
}

rt::Awaitable<EngineResult<std::string>> BookSourceParser::get_content(std::string url) {
  auto request = fetch_text(std::move(url));
  auto page = co_await std::move(request);
  if (!page) co_return err(std::move(page).error());
  const RuleContent& rule = book_source_.rule_content;
  // The form was settled when the source was read: a rule with only `content` needs just this one
  // page.
  if (const auto* one = std::get_if<RuleContentOne>(&rule)) {
    co_return analyzer_manager_.get_string(one->content, *page);
  }
  auto paged = get_paged_content(std::get<RuleContentMore>(rule), std::move(page).value());
  co_return co_await std::move(paged);
}

// `rule` is a reference into book_source_ and is used after suspensions, so the parser must stay
// alive and in place until the result is there.
rt::Awaitable<EngineResult<std::string>> BookSourceParser::get_paged_content(const RuleContentMore& rule,
                                                                             std::string first_page) {
  // The last page number is read once, from the first page; later pages cannot change it. A text
  // that is not an unsigned number fails the whole chapter as ParseError.
  auto end_text = analyzer_manager_.get_string(rule.end, first_page);
  if (!end_text) co_return err(std::move(end_text).error());
  auto end = parse_u64(*end_text);
  if (!end) co_return err(BookSourceError::parse(end.error().kind));

  std::vector<std::string> contents;
  auto first = analyzer_manager_.get_string(rule.content, first_page);
  if (!first) co_return err(std::move(first).error());
  contents.push_back(std::move(first).value());
  std::string page = std::move(first_page);
  // The pages numbered start..end follow the first one. The loop stops at `end` before counting
  // past it, so the number cannot wrap.
  for (std::uint64_t index = rule.start; index <= *end && contents.size() < kMaxContentPages; ++index) {
    // The template is evaluated over the page fetched last, not the first one, so it can use what
    // that page holds besides "index".
    auto next = analyzer_manager_.get_string(rule.next_content_url, page, nlohmann::json{{"index", index}});
    if (!next) co_return err(std::move(next).error());
    auto request = fetch_text(std::move(next).value());
    auto fetched = co_await std::move(request);
    if (!fetched) co_return err(std::move(fetched).error());
    page = std::move(fetched).value();
    auto content = analyzer_manager_.get_string(rule.content, page);
    // An error on a later page discards the texts already gathered; no partial chapter is
    // returned.
    if (!content) co_return err(std::move(content).error());
    contents.push_back(std::move(content).value());
    if (index == *end) break;
  }
  co_return join_pages(contents);
}

}  // namespace scrivly::ruvesta
