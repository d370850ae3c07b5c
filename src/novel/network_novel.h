#pragma once
// A novel read from a web site through a book source: the book as it was listed, its details
// once fetched, its table of contents once loaded, and the reading position.
//
// Copies share the source's engine object behind one asynchronous lock, held for each whole
// fetch (book page, table of contents, every page of a chapter), so the loads of one novel run
// one after another. The source's name and URL are copied when the novel is built, so saving
// never waits on that lock.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cache/history.h"
#include "cache/network_novel_cache.h"
#include "error/app_error.h"
#include "novel/novel.h"
#include "platform/runtime/mutex.h"
#include "platform/runtime/runtime.h"
#include "ruvesta/book/book_info.h"
#include "ruvesta/book/book_list_item.h"
#include "ruvesta/book/chapter.h"
#include "ruvesta/book_source/book_source.h"
#include "ruvesta/parser/book_source_parser.h"

namespace scrivly {

namespace ruvesta {
inline std::string_view chapter_title(const Chapter& chapter) { return chapter.name; }
}  // namespace ruvesta

using SharedParser = std::shared_ptr<rt::Mutex<ruvesta::BookSourceParser>>;

class NetworkNovel : public NovelState<ruvesta::Chapter> {
 public:
  ruvesta::BookListItem book;  // book_url names the history entry and the cache file
  std::optional<ruvesta::BookInfo> book_info;
  SharedParser parser;
  std::string book_source_name;  // bookSourceName of the parser's source
  std::string book_source_url;   // bookSourceUrl of the parser's source

  // A listed book read through `parser`, at chapter 0.
  static NetworkNovel create(ruvesta::BookListItem book, ruvesta::BookSourceParser parser);

  // The novel saved under `key`, read through the first of `book_sources` with the saved name and
  // URL. The cache reader's error; General "book source not found"; Ruvesta when the source
  // builds no engine object.
  static AppResult<NetworkNovel> from_cache(std::string_view key, const std::vector<ruvesta::BookSource>& book_sources);

  // Fetches the book's own page (under the lock) and keeps its details in `book_info`.
  rt::Awaitable<AppResult<ruvesta::BookInfo>> load_book_info();

  // The table of contents, fetched once. Warning "book_info is none" without details.
  rt::Awaitable<AppResult<Unit>> load_chapters();

  // The current chapter's text, every page of it.
  rt::Awaitable<AppResult<std::string>> load_chapter_content() const;

  // The saved record of the position.
  AppResult<NetworkNovelCache> to_cache() const;

  // Writes the record, then gives the history entry (title: the listed name).
  AppResult<HistoryItem> to_history_item() const;

 private:
  NetworkNovel(ruvesta::BookListItem listed, ruvesta::BookSourceParser engine);
};

}  // namespace scrivly
