#pragma once
// The chapter list's search: a text filters the chapter titles (an exact, case-sensitive
// substring), "$" and a number picks the chapter with that index.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "novel/novel.h"

namespace scrivly {

// Whether a chapter passes the search: every one for an empty search.
bool chapter_matches(const ChapterName& chapter, std::string_view search_text);

// The chapters that pass, copied, in chapter order.
std::vector<ChapterName> filter_chapters(const std::vector<ChapterName>& chapters, std::string_view search_text);

// The search input's check: "请输入正确的数字" for "$" followed by anything but an unsigned
// decimal number (an optional "+", digits, at most 18446744073709551615); nullopt otherwise.
std::optional<std::string> chapter_search_problem(std::string_view text);

// "无匹配章节" while a search is applied, else "暂无章节".
std::string_view chapter_list_empty_message(std::string_view search_text);

// The list's counter: the highlighted row counted from 1 (1 with none), "/", the rows shown.
std::string chapter_list_counter(std::optional<std::size_t> selected_row, std::size_t shown);

}  // namespace scrivly
