/*
 * Moves the book-source list between memory and its file, working out the path anew on each call.
 * The writing functions all end in write_book_source_cache, which builds the complete JSON text
 * before any of it reaches write_state_text.
 */
#include "cache/book_source_cache.h"

#include "cache/book_source_cache_json.h"
#include "cache/state_record.h"
#include "platform/json/writer.h"

namespace scrivly {

AppResult<std::filesystem::path> book_source_cache_path() { return state_file_path(kBookSourceCacheFileName); }

AppResult<BookSourceCache> load_book_source_cache() {
  SCRIVLY_TRY_ASSIGN(auto path, book_source_cache_path());
  SCRIVLY_TRY_ASSIGN(BookSourceList list, read_state_record<BookSourceList>(path));
  return BookSourceCache::loaded(std::move(list));
}

AppResult<Unit> write_book_source_list(const BookSourceList& list) { return write_book_source_cache(list.book_sources); }

AppResult<Unit> write_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources) {
  SCRIVLY_TRY_ASSIGN(auto path, book_source_cache_path());
  // The record {"book_sources": [...]} written straight from the list, without copying it.
  json::Writer writer;
  writer.begin_object();
  // This key has to match the field name in book_source_cache_json.h, by which the loader finds
  // the list.
  writer.key("book_sources");
  json::Status written = json::write(writer, book_sources);
  // Returning here leaves the file as it was, since nothing has been handed over for writing yet.
  if (!written.ok()) return err(AppError(std::move(written).error()));
  writer.end_object();
  return write_state_text(path, writer.text());
}

void save_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources) {
  (void)write_book_source_cache(book_sources);
}

}  // namespace scrivly
