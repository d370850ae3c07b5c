#pragma once
// The reading page's chapter moves and the save when it is left, written once for every novel
// kind. The page holds the novel's lock around each call and keeps its own cells in step with
// the results.

#include <cstddef>
#include <optional>
#include <string>

#include "error/app_error.h"
#include "cache/history.h"
#include "novel/novel.h"

namespace scrivly {

// Where a chapter move leaves the page: nullopt when nothing is to change (no next or previous
// chapter, or scrolling up past the top, which never leaves the chapter), else the result of
// set_chapter: the new index, or the error the page shows (its position unchanged).
using ChapterMove = std::optional<AppResult<std::size_t>>;

template <Novel N>
ChapterMove move_to_chapter(N& novel, std::size_t index) {
  AppResult<Unit> moved = novel.set_chapter(index);
  if (!moved) return AppResult<std::size_t>(err(std::move(moved).error()));
  return AppResult<std::size_t>(index);
}

// The next chapter after `current` among `chapter_count`; the page then scrolls to 0.0.
template <Novel N>
ChapterMove next_chapter(N& novel, std::size_t current, std::size_t chapter_count) {
  if (current + 1 >= chapter_count) return std::nullopt;
  return move_to_chapter(novel, current + 1);
}

// The chapter before `current`; nothing when `from_scroll` or at the first chapter. The page
// then scrolls to 0.0.
template <Novel N>
ChapterMove prev_chapter(N& novel, std::size_t current, bool from_scroll) {
  if (from_scroll || current == 0) return std::nullopt;
  return move_to_chapter(novel, current - 1);
}

// Leaving the page: the position goes into the novel, the novel writes its cache and gives its
// entry, which goes first in the history under `key` (a local novel's path, a book URL), and
// the history file is written, in that order. Nothing is written without a novel or a history.
template <Novel N>
AppResult<Unit> save_reading_progress(std::optional<N> novel, std::size_t current_chapter, double line_percent,
                                      std::optional<History>& history, const std::string& key) {
  if (!novel) return Unit{};
  novel->current_chapter = current_chapter;
  novel->line_percent = line_percent;
  if (!history) return Unit{};
  SCRIVLY_TRY_ASSIGN(HistoryItem item, novel->to_history_item());
  history->add_history(key, std::move(item));
  return save_history(*history);
}

}  // namespace scrivly
