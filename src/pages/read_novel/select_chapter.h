#pragma once
// SelectChapter: the chapter list beside the text: a search input over a list titled "目录" with
// a counter. s starts a search; Enter applies it (a title substring, or "$" and an index), Esc
// brings the full list back. The list opens on the chapter being read; Enter on a row passes
// the chapter's own index, whatever the filter.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "novel/novel.h"
#include "hooks/key_shortcut_info.h"
#include "platform/ui/ui.h"
#include "platform/widgets/text.h"

namespace scrivly {

// A row of the list: one chapter's (title, index).
struct ChapterRow {
  ChapterName chapter;
};
widgets::Line select_row_line(const ChapterRow& row);

// The chapters' (title, index) pairs, shared by the page and the list rather than copied.
using SharedChapterNames = std::shared_ptr<const std::vector<ChapterName>>;

struct SelectChapterProps {
  std::optional<std::size_t> current_index{};
  SharedChapterNames chapter_names{};  // null: no chapters
  ui::Handler<void(std::size_t)> on_select{};
  bool is_active = false;
};

// The help rows of the list's keys and of the search's.
KeyShortcutInfo select_chapter_shortcuts();

ui::Element SelectChapter(ui::Hooks& hooks, SelectChapterProps props);

}  // namespace scrivly
