#pragma once
// One row of the history page: a box five lines high with the title, the chapter (centred), the
// source ("本地小说" or "书源：" and the source's name) and the percentage with the time of the
// last reading in the local zone.

#include <cstdint>
#include <string>
#include <vector>

#include "cache/history.h"
#include "components/list_view/list_item.h"
#include "hooks/use_theme.h"

namespace scrivly {

inline constexpr std::uint16_t kHistoryRowHeight = 5;

// "12.50% 2025-03-08 21:07:45"
std::string history_progress_text(const HistoryItem& item);

ItemWidget render_history_row(const HistoryItem& item, bool selected, const ThemeConfig& theme);

// The row builder of the page's list, with its own copy of the entries and of the theme.
ItemBuilder history_row(std::vector<HistoryEntry> entries, ThemeConfig theme);

}  // namespace scrivly
