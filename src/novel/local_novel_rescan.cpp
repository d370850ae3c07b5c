/*
 * Tests a novel filled from its cache against the file as it is now, and rebuilds its encoding and
 * chapters by a new scan. The test goes from cheap to costly: the index, the order of the starts,
 * then a decode of the current chapter only. It takes its range from the function the reader uses,
 * so both look at the same bytes.
 */
#include "novel/local_novel_rescan.h"

#include <algorithm>
#include <vector>

#include "novel/chapter_scan.h"
#include "platform/text/decoder.h"

namespace scrivly {

namespace {

bool starts_in_order_within(const std::vector<LocalChapter>& chapters, std::uint64_t file_size) {
  std::uint64_t previous = 0;
  for (const LocalChapter& chapter : chapters) {
    // Equal starts pass, but a start at the file's size does not: in 100 bytes, 0, 40, 40 fits
    // while 0, 40, 30 or a start of 100 fails.
    if (chapter.start < previous || chapter.start >= file_size) return false;
    previous = chapter.start;
  }
  return true;
}

// Whether the bytes [start, end) of `file` decode cleanly as a chapter does (its own
// byte-order mark first), read a piece at a time so that a chapter of any size is never held.
bool range_decodes(const NovelFile& file, std::uint64_t start, std::uint64_t end, text::Encoding encoding) {
  char head[3] = {};
  // Three bytes hold the longest mark looked for, the UTF-8 one; a shorter range is not read past
  // its end.
  AppResult<std::size_t> head_size = file.read_at(start, head, static_cast<std::size_t>(std::min<std::uint64_t>(3, end - start)));
  if (!head_size) return false;
  const text::SniffedEncoding sniffed = text::sniff_byte_order_mark({head, *head_size}, encoding);
  text::Decoder check(sniffed.encoding);
  std::vector<char> buffer(std::min<std::uint64_t>(kScanChunkSize, std::max<std::uint64_t>(end - start, 1)));
  for (std::uint64_t at = start + sniffed.mark_length; at < end;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - at));
    AppResult<std::size_t> got = file.read_at(at, buffer.data(), want);
    if (!got || *got == 0) return false;
    at += *got;
    // One decoder sees all pieces, so a character split between two is completed by the next; only
    // the last piece makes an unfinished one malformed.
    check.decode(std::string_view(buffer.data(), *got), at >= end, nullptr);
    if (check.malformed()) return false;
  }
  // The loop never ran for an empty range or a lone mark, so the decoder is finished here.
  if (start + sniffed.mark_length >= end) check.decode({}, true, nullptr);
  return !check.malformed();
}

}  // namespace

bool cached_chapters_fit(const LocalNovel& novel) {
  if (!novel.chapters || !novel.file) return false;
  const std::vector<LocalChapter>& chapters = *novel.chapters;
  if (novel.current_chapter != 0 && novel.current_chapter >= chapters.size()) return false;
  auto guard = novel.file->try_lock();
  // A busy lock counts as not fitting.
  if (!guard) return false;
  AppResult<std::uint64_t> size = (**guard).size();
  if (!size || !starts_in_order_within(chapters, *size)) return false;
  AppResult<ChapterRange> range = current_chapter_range(novel, *size);
  return range && range_decodes(**guard, range->start, range->end, novel.encoding);
}

AppResult<Unit> rescan_keeping_position(LocalNovel& novel) {
  SCRIVLY_TRY_ASSIGN(NovelFile file, NovelFile::open(novel.path));
  SCRIVLY_TRY_ASSIGN(DetectedNovel detected, detect_and_split(file));
  novel.encoding = detected.encoding;
  novel.chapters = std::move(detected.chapters);
  const std::size_t count = novel.chapters->size();
  // With 10 chapters, index 12 becomes 9 at its top, while index 9 keeps its scroll fraction. With
  // none, index 0 is kept.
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
