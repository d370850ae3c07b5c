#pragma once
// The engine object of one book source and its six operations. Each operation needs the parser
// to itself from start to end (rules store "@put:" values; get_book_info replaces `temp`), so a
// shared parser is used under a lock held for the whole call. Requests within one operation are
// made one after the other, each under the source's rate limit.
//
// Copies share the HTTP client (connections, cookies) and the token bucket; the source, the
// stored rule variables and `temp` are copied.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"
#include "ruvesta/analyzer/analyzer_manager.h"
#include "ruvesta/book/book_info.h"
#include "ruvesta/book/book_list_item.h"
#include "ruvesta/book/chapter.h"
#include "ruvesta/book/explore_item.h"
#include "ruvesta/book_source/book_source.h"
#include "ruvesta/error/book_source_error.h"
#include "ruvesta/http_client/http_client.h"

namespace scrivly::ruvesta {

// A paged chapter is read from at most this many pages, whatever its `end` rule says.
inline constexpr std::size_t kMaxContentPages = 1000;

class BookSourceParser {
 public:
  // The source's HTTP client (see HttpClient::create) and a fresh AnalyzerManager. Call it on
  // the runtime's threads or anywhere the runtime may start the rate limit's refill task.
  static EngineResult<BookSourceParser> create(BookSource book_source, const RequestLimits& limits = {});

  // Fills `searchUrl` with {"key", "page", "page_size"}, fetches every ","-separated address in
  // turn and reads the books of the last page with `ruleSearch`.
  rt::Awaitable<EngineResult<std::vector<BookListItem>>> search_books(std::string key, std::uint32_t page,
                                                                      std::uint32_t page_size);
  // Fills a category's `url` with {"page", "page_size"} and reads its books with `ruleExplore`;
  // OtherError "explore rule is none" without one.
  rt::Awaitable<EngineResult<std::vector<BookListItem>>> explore_books(std::string url, std::uint32_t page,
                                                                       std::uint32_t page_size);
  // No `exploreUrl`: none. With `ruleExploreItem`: `exploreUrl` as a list rule over the site's
  // base page. Otherwise `exploreUrl` read as a JSON array of categories (Json when it is not).
  rt::Awaitable<EngineResult<std::vector<ExploreItem>>> get_explore_items();
  // Reads the book page with `ruleBookInfo`; the page becomes `temp` even when a rule fails.
  rt::Awaitable<EngineResult<BookInfo>> get_book_info(std::string book_url);
  // The chapters of the page at `toc_url` when it begins with "/" or "http", else of `temp`
  // (OtherError "temp is none" without one).
  rt::Awaitable<EngineResult<std::vector<Chapter>>> get_chapters(BookInfo book_info);
  // A chapter's text: one page, or with the paged rule the first page and the pages numbered
  // `start` to the first page's `end`, joined by two spaces.
  rt::Awaitable<EngineResult<std::string>> get_content(std::string url);

  const BookSource& book_source() const { return book_source_; }
  const HttpClient& http_client() const { return http_client_; }
  const AnalyzerManager& analyzer_manager() const { return analyzer_manager_; }
  // The last book page fetched by get_book_info.
  const std::optional<std::string>& temp() const { return temp_; }

 private:
  BookSourceParser(BookSource book_source, HttpClient http_client, AnalyzerManager analyzer_manager)
      : book_source_(std::move(book_source)),
        http_client_(std::move(http_client)),
        analyzer_manager_(std::move(analyzer_manager)) {}

  // The body of the page at `url`, decoded as UTF-8 (invalid bytes replaced).
  rt::Awaitable<EngineResult<std::string>> fetch_text(std::string url) const;
  rt::Awaitable<EngineResult<std::string>> get_paged_content(const RuleContentMore& rule, std::string first_page);

  BookSource book_source_;
  HttpClient http_client_;
  AnalyzerManager analyzer_manager_;
  std::optional<std::string> temp_;
};

}  // namespace scrivly::ruvesta
