/*
 * Reads a listed book through a book source's engine and turns the reading position into a cache
 * record and a history entry. The loads build on each other: the details must be fetched before
 * the table of contents, and that before any chapter text or saving. Each load locks the shared
 * engine for its fetch, leaves the scope to release it, and only then checks and stores the
 * result.
 */
#include "novel/network_novel.h"

#include <utility>

#include "cache/local_date_time.h"

namespace scrivly {

NetworkNovel::NetworkNovel(ruvesta::BookListItem listed, ruvesta::BookSourceParser engine)
    : book(std::move(listed)),
      book_source_name(engine.book_source().book_source_name),
      book_source_url(engine.book_source().book_source_url) {
  // Set in the body because `parser` is declared before the two source strings: in the initialiser
  // list it would be moved from `engine` before they were read.
  parser = std::make_shared<rt::Mutex<ruvesta::BookSourceParser>>(std::move(engine));
}

NetworkNovel NetworkNovel::create(ruvesta::BookListItem book, ruvesta::BookSourceParser parser) {
  return NetworkNovel(std::move(book), std::move(parser));
}

AppResult<NetworkNovel> NetworkNovel::from_cache(std::string_view key,
                                                 const std::vector<ruvesta::BookSource>& book_sources) {
  SCRIVLY_TRY_ASSIGN(NetworkNovelCache cache, load_network_novel_cache(key));
  const ruvesta::BookSource* match = nullptr;
  for (const ruvesta::BookSource& source : book_sources) {
    // Both URL and name must match, so a source renamed since the save is not found.
    if (source.book_source_url == cache.book_source_url && source.book_source_name == cache.book_source_name) {
      match = &source;
      break;
    }
  }
  if (!match) return err(AppError::general("book source not found"));
  ruvesta::EngineResult<ruvesta::BookSourceParser> engine = ruvesta::BookSourceParser::create(*match);
  if (!engine) return err(AppError(std::move(engine).error()));
  NetworkNovel novel(std::move(cache.book), std::move(engine).value());
  // The index cannot be checked yet, as no chapters are loaded; the getters compare it with the
  // list later.
  novel.current_chapter = static_cast<std::size_t>(cache.current_chapter);
  novel.line_percent = cache.line_percent;
  return novel;
}

rt::Awaitable<AppResult<ruvesta::BookInfo>> NetworkNovel::load_book_info() {
  // This copy keeps the mutex alive while the coroutine is suspended, even if `parser` is replaced
  // meanwhile.
  SharedParser shared = parser;
  std::string url = book.book_url;
  ruvesta::EngineResult<ruvesta::BookInfo> info = ruvesta::BookInfo{};
  {
    rt::MutexGuard<ruvesta::BookSourceParser> engine = co_await shared->lock();
    info = co_await engine->get_book_info(std::move(url));
  }
  if (!info) co_return err(AppError(std::move(info).error()));
  // Reached only on success, so a failed fetch leaves earlier details in place.
  book_info = *info;
  co_return std::move(info).value();
}

rt::Awaitable<AppResult<Unit>> NetworkNovel::load_chapters() {
  // An empty list counts as loaded too and is not fetched again.
  if (chapters) co_return Unit{};
  if (!book_info) co_return err(AppError::warning("book_info is none"));
  SharedParser shared = parser;
  ruvesta::BookInfo details = *book_info;
  ruvesta::EngineResult<std::vector<ruvesta::Chapter>> list = std::vector<ruvesta::Chapter>{};
  {
    rt::MutexGuard<ruvesta::BookSourceParser> engine = co_await shared->lock();
    list = co_await engine->get_chapters(std::move(details));
  }
  if (!list) co_return err(AppError(std::move(list).error()));
  chapters = std::move(list).value();
  co_return Unit{};
}

rt::Awaitable<AppResult<std::string>> NetworkNovel::load_chapter_content() const {
  // The chapter is copied before the wait for the lock, so a change of position meanwhile does not
  // alter which text is fetched.
  AppResult<ruvesta::Chapter> chapter = get_current_chapter();
  if (!chapter) co_return err(std::move(chapter).error());
  SharedParser shared = parser;
  ruvesta::EngineResult<std::string> text = std::string{};
  {
    rt::MutexGuard<ruvesta::BookSourceParser> engine = co_await shared->lock();
    text = co_await engine->get_content(chapter->url);
  }
  if (!text) co_return err(AppError(std::move(text).error()));
  co_return std::move(text).value();
}

AppResult<NetworkNovelCache> NetworkNovel::to_cache() const {
  // Fails while the list is absent or empty, so no record is made without a current chapter.
  SCRIVLY_TRY_ASSIGN(std::string chapter_name, get_current_chapter_name());
  SCRIVLY_TRY_ASSIGN(double percent, chapter_percent());
  return NetworkNovelCache{.book = book,
                           .book_source_url = book_source_url,
                           .book_source_name = book_source_name,
                           .current_chapter = current_chapter,
                           .current_chapter_name = std::move(chapter_name),
                           .line_percent = line_percent,
                           .chapter_percent = percent};
}

AppResult<HistoryItem> NetworkNovel::to_history_item() const {
  SCRIVLY_TRY_ASSIGN(NetworkNovelCache cache, to_cache());
  // Saving comes first: if it fails, the error is returned and there is no history entry.
  SCRIVLY_TRY(save_network_novel_cache(cache));
  return HistoryItem(NetworkHistoryItem{.current_chapter = cache.current_chapter_name,
                                        .last_read_at = LocalDateTime::now(),
                                        .percent = cache.chapter_percent,
                                        .title = book.info.name,
                                        .book_source = book_source_name});
}

// Stops the build here, not in the page's templates, when a signature drifts from the concept.
static_assert(Novel<NetworkNovel>);

}  // namespace scrivly
