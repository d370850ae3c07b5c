#include "cache/book_source_cache.h"

#include "cache/book_source_cache_json.h"
#include "cache/state_record.h"
#include "platform/json/writer.h"

namespace scrivly {

BookSourceCache& BookSourceCache::operator=(BookSourceCache&& other) {
  if (this == &other) return *this;
  if (save_on_drop_) save_book_source_cache(book_sources);
  book_sources = std::move(other.book_sources);
  other.book_sources.clear();
  save_on_drop_ = std::move(other.save_on_drop_);
  return *this;
}

BookSourceCache::~BookSourceCache() {
  if (save_on_drop_) save_book_source_cache(book_sources);
}

BookSourceCache BookSourceCache::clone_for_display() const {
  BookSourceCache copy;
  copy.book_sources = book_sources;
  return copy;
}

AppResult<Unit> BookSourceCache::save_now() {
  if (!save_on_drop_.take()) return Unit{};
  return write_book_source_cache(book_sources);
}

AppResult<std::filesystem::path> book_source_cache_path() { return state_file_path(kBookSourceCacheFileName); }

AppResult<BookSourceCache> load_book_source_cache() {
  SCRIVLY_TRY_ASSIGN(auto path, book_source_cache_path());
  BookSourceCache cache;
  Result<std::optional<std::string>, IoError> text = read_state_text(path);
  if (!text.ok()) return err(unreadable_state_file(std::move(text).error()));
  if (*text) {
    SCRIVLY_TRY_ASSIGN(cache, parse_state_record<BookSourceCache>(**text));
  }
  cache.save_on_drop_ = SaveOnDrop::marked();
  return cache;
}

AppResult<Unit> write_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources) {
  SCRIVLY_TRY_ASSIGN(auto path, book_source_cache_path());
  // The record {"book_sources": [...]} written straight from the list, without copying it.
  json::Writer writer;
  writer.begin_object();
  writer.key("book_sources");
  json::Status written = json::write(writer, book_sources);
  if (!written.ok()) return err(AppError(std::move(written).error()));
  writer.end_object();
  return write_state_text(path, writer.text());
}

void save_book_source_cache(const std::vector<ruvesta::BookSource>& book_sources) {
  (void)write_book_source_cache(book_sources);
}

}  // namespace scrivly
