/*
 * Opens a text novel from its cache or by scanning the file, then serves one chapter at a time by
 * byte range. Opening sets the path, the shared file and the encoding, with the headings either in
 * `chapters` (cache) or parked in `found_chapters_` (scan) until the split moves them over. A read
 * turns `current_chapter` into a range, fetches those bytes under the file's lock and decodes
 * them. The coroutines run the same steps on the blocking pool, each on a copy of the novel.
 */
#include "novel/local_novel.h"

#include <system_error>

#include "novel/chapter_scan.h"
#include "novel/local_novel_rescan.h"
#include "platform/runtime/blocking.h"
#include "platform/text/decoder.h"
#include "platform/text/utf8.h"

namespace scrivly {

namespace {

AppResult<std::shared_ptr<rt::Mutex<NovelFile>>> open_shared(const std::filesystem::path& path) {
  SCRIVLY_TRY_ASSIGN(NovelFile file, NovelFile::open(path));
  return std::make_shared<rt::Mutex<NovelFile>>(std::move(file));
}

// The caller must hold the file's lock. The size is asked for on each read, so the last chapter
// runs to the file's present end.
AppResult<std::string> read_chapter(const NovelState<LocalChapter>& novel, const NovelFile& file,
                                    text::Encoding encoding) {
  SCRIVLY_TRY_ASSIGN(std::uint64_t size, file.size());
  SCRIVLY_TRY_ASSIGN(ChapterRange range, current_chapter_range(novel, size));
  // The range check has already refused a start beyond the end, so this unsigned subtraction
  // cannot wrap.
  SCRIVLY_TRY_ASSIGN(std::string bytes, file.read_exact_at(range.start, static_cast<std::size_t>(range.end - range.start)));
  return decode_chapter(std::move(bytes), encoding);
}

}  // namespace

AppResult<std::string> decode_chapter(std::string bytes, text::Encoding encoding) {
  const text::SniffedEncoding sniffed = text::sniff_byte_order_mark(bytes, encoding);
  if (sniffed.encoding == text::Encoding::Utf8) {
    // UTF-8 that decodes cleanly is its own text: checked, and kept without a copy.
    text::Decoder check(text::Encoding::Utf8);
    check.decode(std::string_view(bytes).substr(sniffed.mark_length), true, nullptr);
    if (check.malformed()) return err(AppError::general("解码错误"));
    bytes.erase(0, sniffed.mark_length);
    return bytes;
  }
  text::DecodedText decoded = text::decode_with_bom(bytes, encoding);
  if (decoded.malformed) return err(AppError::general("解码错误"));
  return std::move(decoded.text);
}

AppResult<ChapterRange> current_chapter_range(const NovelState<LocalChapter>& novel, std::uint64_t file_size) {
  SCRIVLY_TRY_ASSIGN(const std::vector<LocalChapter>* chapters, novel.get_chapters());
  const std::size_t index = novel.current_chapter;
  // Index 0 passes even with an empty list and then names the whole file.
  if (index != 0 && index >= chapters->size()) return err(AppError::general("当前章节不存在"));
  const bool last = chapters->empty() || index + 1 >= chapters->size();
  ChapterRange range;
  // With starts 10, 50, 90 and a size of 120, index 0 gives [0, 50), index 1 [50, 90) and index 2
  // [90, 120).
  range.start = index == 0 ? 0 : (*chapters)[index].start;
  range.end = last ? file_size : (*chapters)[index + 1].start;
  // With those starts and a file cut to 80 bytes, index 2 gives [90, 80) and index 1 gives [50,
  // 90); both are refused. An empty range is allowed.
  if (range.start > range.end || range.end > file_size) {
    return err(AppError(IoError::custom("UnexpectedEof", "early eof")));
  }
  return range;
}

AppResult<LocalNovel> LocalNovel::open(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(path, error);
  if (error) return err(AppError(IoError::from_errno(error.value())));
  LocalNovel novel;
  // A cache that fails to load is no error: its result is dropped and the file is scanned below.
  if (AppResult<LocalNovelCache> cache = load_local_novel_cache(canonical)) {
    SCRIVLY_TRY_ASSIGN(novel.file, open_shared(cache->path));
    novel.path = std::move(cache->path);
    novel.chapters = std::move(cache->chapters);
    novel.current_chapter = static_cast<std::size_t>(cache->current_chapter);
    novel.line_percent = cache->line_percent;
    novel.encoding = cache->encoding;
    // Comes last because the check reads the file, chapters, position and encoding set above.
    if (!cached_chapters_fit(novel)) SCRIVLY_TRY(rescan_keeping_position(novel));
    return novel;
  }
  {
    SCRIVLY_TRY_ASSIGN(NovelFile detection_file, NovelFile::open(canonical));
    SCRIVLY_TRY_ASSIGN(DetectedNovel detected, detect_and_split(detection_file));
    novel.encoding = detected.encoding;
    // `chapters` stays absent here, so callers still load as usual, but the split need not scan
    // the file a second time.
    novel.found_chapters_ = std::move(detected.chapters);
  }
  SCRIVLY_TRY_ASSIGN(novel.file, open_shared(canonical));
  novel.path = canonical;
  return novel;
}

AppResult<Unit> LocalNovel::split_chapters() {
  if (found_chapters_) {
    chapters = std::move(*found_chapters_);
    // A moved-from optional still holds a value, so without the reset a second call would take an
    // emptied list.
    found_chapters_.reset();
    return Unit{};
  }
  SCRIVLY_TRY_ASSIGN(NovelFile split_file, NovelFile::open(path));
  SCRIVLY_TRY_ASSIGN(std::vector<LocalChapter> found, split_headings(split_file, encoding));
  chapters = std::move(found);
  return Unit{};
}

AppResult<std::string> LocalNovel::read_current_chapter() const {
  // Does not wait: while another read holds the lock, the caller gets a LockError.
  auto guard = file->try_lock();
  if (!guard) return err(AppError(LockError{}));
  return read_chapter(*this, **guard, encoding);
}

AppResult<HistoryItem> LocalNovel::to_history_item() const {
  SCRIVLY_TRY_ASSIGN(const std::vector<LocalChapter>* list, get_chapters());
  LocalNovelCache cache{*list, encoding, current_chapter, line_percent, path};
  SCRIVLY_TRY(save_local_novel_cache(cache));
  LocalHistoryItem item;
  if (!list->empty()) {
    SCRIVLY_TRY_ASSIGN(item.current_chapter, get_current_chapter_name());
    // Counts the chapters before the current one: index 3 of 12 gives 25, and the last of 12 about
    // 91.7.
    item.percent = static_cast<double>(current_chapter) / static_cast<double>(list->size()) * 100.0;
  } else {
    item.percent = line_percent * 100.0;
  }
  item.last_read_at = LocalDateTime::now();
  item.title = text::decode_utf8_lossy(path.filename().native());
  return HistoryItem(std::move(item));
}

rt::Awaitable<AppResult<LocalNovel>> LocalNovel::from_path(std::filesystem::path path) {
  auto work = [path = std::move(path)] { return LocalNovel::open(path); };
  co_return co_await rt::spawn_blocking(std::move(work));
}

rt::Awaitable<AppResult<Unit>> LocalNovel::load_chapters() {
  if (chapters) co_return Unit{};
  // The work has a copy of its own: it runs to its end even when this coroutine is dropped.
  auto work = [copy = *this]() mutable -> AppResult<std::vector<LocalChapter>> {
    SCRIVLY_TRY(copy.split_chapters());
    return std::move(*copy.chapters);
  };
  AppResult<std::vector<LocalChapter>> found = co_await rt::spawn_blocking(std::move(work));
  if (!found) co_return err(std::move(found).error());
  chapters = std::move(*found);
  // The work used up its copy's list, not this one, so the leftover is dropped here.
  found_chapters_.reset();
  co_return Unit{};
}

namespace {

// One chapter read on the blocking pool, holding a copy of the novel and the file's lock until it
// ends (the guard goes first).
struct ChapterRead {
  // Must stay declared before `guard`: members are destroyed in reverse, and the novel's shared
  // pointer keeps alive the mutex that the guard unlocks.
  LocalNovel novel;
  rt::MutexGuard<NovelFile> guard;

  AppResult<std::string> operator()() const { return read_chapter(novel, *guard, novel.encoding); }
};

}  // namespace

rt::Awaitable<AppResult<std::string>> LocalNovel::load_chapter_content() const {
  rt::MutexGuard<NovelFile> guard = co_await file->lock();
  // The novel is copied after the wait, so the chapter read is the one current once the lock is
  // held.
  ChapterRead work{*this, std::move(guard)};
  co_return co_await rt::spawn_blocking(std::move(work));
}

}  // namespace scrivly
