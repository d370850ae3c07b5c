#include "novel/local_novel_rescan.h"

#include <algorithm>

#include "novel/chapter_scan.h"

namespace scrivly {

namespace {

bool starts_in_order_within(const std::vector<LocalChapter>& chapters, std::uint64_t file_size) {
  std::uint64_t previous = 0;
  for (const LocalChapter& chapter : chapters) {
    if (chapter.start < previous || chapter.start >= file_size) return false;
    previous = chapter.start;
  }
  return true;
}

}  // namespace

bool cached_chapters_fit(const LocalNovel& novel) {
  if (!novel.chapters || !novel.file) return false;
  const std::vector<LocalChapter>& chapters = *novel.chapters;
  if (novel.current_chapter != 0 && novel.current_chapter >= chapters.size()) return false;
  {
    auto guard = novel.file->try_lock();
    if (!guard) return false;
    AppResult<std::uint64_t> size = (**guard).size();
    if (!size || !starts_in_order_within(chapters, *size)) return false;
  }
  return novel.read_current_chapter().ok();
}

AppResult<Unit> rescan_keeping_position(LocalNovel& novel) {
  SCRIVLY_TRY_ASSIGN(NovelFile file, NovelFile::open(novel.path));
  SCRIVLY_TRY_ASSIGN(DetectedNovel detected, detect_and_split(file));
  novel.encoding = detected.encoding;
  novel.chapters = std::move(detected.chapters);
  const std::size_t count = novel.chapters->size();
  if (novel.current_chapter >= std::max<std::size_t>(count, 1)) {
    novel.current_chapter = count == 0 ? 0 : count - 1;
    novel.line_percent = 0;
  }
  // A cache that cannot be written now is written again when the novel is left.
  (void)save_local_novel_cache(LocalNovelCache{*novel.chapters, novel.encoding, novel.current_chapter,
                                               novel.line_percent, novel.path});
  return Unit{};
}

}  // namespace scrivly
