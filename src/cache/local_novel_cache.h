#pragma once
// The saved reading state of one local novel: "local/<md5 of the canonical path>.json" in the
// data directory. A plain value: it is written only by save_local_novel_cache.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cache/text_encoding.h"
#include "error/app_error.h"

namespace scrivly {

// One chapter of a local novel: its heading line, trimmed, and the byte offset at which that line
// starts in the file. In JSON the array [title, start] (local_novel_cache_json.h).
struct LocalChapter {
  std::string title;
  std::uint64_t start = 0;

  friend bool operator==(const LocalChapter&, const LocalChapter&) = default;
};

struct LocalNovelCache {
  std::vector<LocalChapter> chapters;
  TextEncoding encoding = TextEncoding::Utf8;
  std::uint64_t current_chapter = 0;
  double line_percent = 0;
  std::filesystem::path path;  // the canonical path of the novel file

  friend bool operator==(const LocalNovelCache&, const LocalNovelCache&) = default;
};

// The cache file of the novel file at `novel_path` (any form: relative, through links). General
// when there is no data directory or the path cannot be made canonical; Io when the folder
// "local" cannot be created.
AppResult<std::filesystem::path> local_novel_cache_path(const std::filesystem::path& novel_path);

// Io when the cache file cannot be opened (a novel never saved), Json when it is not the record.
AppResult<LocalNovelCache> load_local_novel_cache(const std::filesystem::path& novel_path);

// Writes the cache to the file named from its own `path`. A `line_percent` that is not a finite
// number is written as 0; a `path` that is not UTF-8 gives Json and writes nothing.
AppResult<Unit> save_local_novel_cache(const LocalNovelCache& cache);

}  // namespace scrivly
