#pragma once
// A novel stored as one text file: its encoding found or taken from its cache, its chapters
// found at heading lines (see chapter_scan.h), a chapter's text read by its byte range.
//
// Chapter i covers the bytes from its start to the next chapter's start, the last one to the end
// of the file; chapter 0 always starts at byte 0, so text before the first heading belongs to it.
// Copies share the open file and its lock; the file closes when the last copy goes.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error/app_error.h"
#include "cache/history.h"
#include "cache/local_novel_cache.h"
#include "novel/novel.h"
#include "novel/novel_file.h"
#include "platform/runtime/mutex.h"
#include "platform/runtime/runtime.h"
#include "platform/text/encoding.h"

namespace scrivly {

inline std::string_view chapter_title(const LocalChapter& chapter) { return chapter.title; }

class LocalNovel : public NovelState<LocalChapter> {
 public:
  std::filesystem::path path;  // canonical
  std::shared_ptr<rt::Mutex<NovelFile>> file;
  text::Encoding encoding = text::Encoding::Utf8;

  // Opens the novel at `path` (canonicalised first): from its cache when one can be read (and
  // scanned again when the cache no longer fits the file, local_novel_rescan.h), else by
  // detecting the file's encoding. Io errors for a path that cannot be canonicalised or a file
  // that cannot be opened or read, a file that is not a regular file, or an encoding that is
  // neither UTF-8 nor GBK ("Unsupported encoding").
  static AppResult<LocalNovel> open(const std::filesystem::path& path);

  // Finds the chapters, when they are absent. Io when the file cannot be read to its end.
  AppResult<Unit> split_chapters();

  // The text of the current chapter. General "当前章节不存在" for an index past the list (0
  // names the whole file when there are no chapters), Io "early eof" for a range the file does not hold (start after end, or past its end),
  // General "解码错误" for bytes that do not decode cleanly.
  AppResult<std::string> read_current_chapter() const;

  // Writes the novel's cache, then gives its history entry (title: the file name).
  AppResult<HistoryItem> to_history_item() const;

  // The asynchronous forms the reading page calls: the blocking work runs on the blocking pool.
  static rt::Awaitable<AppResult<LocalNovel>> from_path(std::filesystem::path path);
  rt::Awaitable<AppResult<Unit>> load_chapters();
  rt::Awaitable<AppResult<std::string>> load_chapter_content() const;

 private:
  // Chapters found while the encoding was detected, taken by the split.
  std::optional<std::vector<LocalChapter>> found_chapters_;
};

// A chapter's bytes as text: decoded in the encoding their byte-order mark names (the mark
// left out), else in `encoding`. General "解码错误" for bytes that do not decode cleanly.
AppResult<std::string> decode_chapter(std::string bytes, text::Encoding encoding);

// The byte range [start, end) of the current chapter in a file of `file_size` bytes.
struct ChapterRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};
AppResult<ChapterRange> current_chapter_range(const NovelState<LocalChapter>& novel, std::uint64_t file_size);

}  // namespace scrivly
