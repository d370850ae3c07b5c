#pragma once
// The interface through which the reading page reaches a novel, local or network: a concept the
// page is written against, and the chapter operations both kinds share.
//
// A novel holds an optional chapter list (absent until loaded), the index of the chapter being
// read and the scroll fraction inside it. While the list is present and not empty,
// set_chapter keeps the index below its length.

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "error/app_error.h"
#include "cache/history.h"
#include "platform/runtime/runtime.h"

namespace scrivly {

// A chapter's title (or name) and its index from 0.
using ChapterName = std::pair<std::string, std::size_t>;

template <class N>
concept Novel = requires(N& novel, const N& shown, std::size_t index) {
  typename N::Chapter;
  { shown.get_chapters() } -> std::same_as<AppResult<const std::vector<typename N::Chapter>*>>;
  { shown.get_current_chapter() } -> std::same_as<AppResult<typename N::Chapter>>;
  { novel.set_chapter(index) } -> std::same_as<AppResult<Unit>>;
  { shown.chapter_percent() } -> std::same_as<AppResult<double>>;
  { shown.get_chapters_names() } -> std::same_as<AppResult<std::vector<ChapterName>>>;
  { shown.get_current_chapter_name() } -> std::same_as<AppResult<std::string>>;
  { novel.load_chapters() } -> std::same_as<rt::Awaitable<AppResult<Unit>>>;
  { shown.load_chapter_content() } -> std::same_as<rt::Awaitable<AppResult<std::string>>>;
  { shown.to_history_item() } -> std::same_as<AppResult<HistoryItem>>;
};

// The reading state and the six chapter operations, the same for every kind of novel. `C` is
// the chapter type; chapter_title(const C&) gives its title.
template <class C>
struct NovelState {
  using Chapter = C;

  std::optional<std::vector<C>> chapters;
  std::size_t current_chapter = 0;
  double line_percent = 0;

  // General "没有章节信息" while the list is absent.
  AppResult<const std::vector<C>*> get_chapters() const {
    if (!chapters) return err(AppError::general("没有章节信息"));
    return &*chapters;
  }

  // General "章节列表为空" while the list is absent, "当前章节不存在" past its end.
  AppResult<C> get_current_chapter() const {
    if (!chapters) return err(AppError::general("章节列表为空"));
    if (current_chapter >= chapters->size()) return err(AppError::general("当前章节不存在"));
    return (*chapters)[current_chapter];
  }

  // Warning "章节不存在" for an index past the end, which leaves the current one.
  AppResult<Unit> set_chapter(std::size_t index) {
    SCRIVLY_TRY_ASSIGN(const std::vector<C>* list, get_chapters());
    if (index >= list->size()) return err(AppError::warning("章节不存在"));
    current_chapter = index;
    return Unit{};
  }

  // current ÷ count × 100; 0 for an empty list.
  AppResult<double> chapter_percent() const {
    SCRIVLY_TRY_ASSIGN(const std::vector<C>* list, get_chapters());
    if (list->empty()) return 0.0;
    return static_cast<double>(current_chapter) / static_cast<double>(list->size()) * 100.0;
  }

  AppResult<std::vector<ChapterName>> get_chapters_names() const {
    SCRIVLY_TRY_ASSIGN(const std::vector<C>* list, get_chapters());
    std::vector<ChapterName> names;
    names.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) names.emplace_back(chapter_title((*list)[i]), i);
    return names;
  }

  AppResult<std::string> get_current_chapter_name() const {
    SCRIVLY_TRY_ASSIGN(C chapter, get_current_chapter());
    return std::string(chapter_title(chapter));
  }
};

}  // namespace scrivly
