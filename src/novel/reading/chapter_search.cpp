/*
 * Decides which chapters a search leaves in the list and words the texts around it. A leading "$"
 * switches from matching titles to comparing a parsed number with the chapter's index, and the
 * filter and the input check share that prefix test and parser, so they agree on what counts as a
 * number.
 */
#include "novel/reading/chapter_search.h"

#include "platform/text/integer.h"

namespace scrivly {

namespace {

// The index a "$" search names; nullopt when the text is no index search or names none.
std::optional<std::uint64_t> searched_index(std::string_view search_text) {
  // Dropping the first character needs a non-empty text, which callers ensure by testing for the
  // "$" first.
  Result<std::uint64_t, text::IntParseError> index = text::parse_u64(search_text.substr(1));
  if (!index) return std::nullopt;
  return *index;
}

bool is_index_search(std::string_view search_text) { return search_text.starts_with('$'); }

}  // namespace

bool chapter_matches(const ChapterName& chapter, std::string_view search_text) {
  if (is_index_search(search_text)) {
    const std::optional<std::uint64_t> index = searched_index(search_text);
    // A "$" text without a valid number matches no chapter; it never falls back to the titles.
    // "$12" wants the chapter whose stored index is 12, not the twelfth row.
    return index && *index == chapter.second;
  }
  return chapter.first.find(search_text) != std::string::npos;
}

std::vector<ChapterName> filter_chapters(const std::vector<ChapterName>& chapters, std::string_view search_text) {
  if (search_text.empty()) return chapters;
  std::vector<ChapterName> shown;
  for (const ChapterName& chapter : chapters) {
    if (chapter_matches(chapter, search_text)) shown.push_back(chapter);
  }
  return shown;
}

std::optional<std::string> chapter_search_problem(std::string_view text) {
  if (!is_index_search(text) || searched_index(text)) return std::nullopt;
  return std::string("请输入正确的数字");
}

std::string_view chapter_list_empty_message(std::string_view search_text) {
  return search_text.empty() ? "暂无章节" : "无匹配章节";
}

std::string chapter_list_counter(std::optional<std::size_t> selected_row, std::size_t shown) {
  // Row 0 of 20 reads "1/20"; with no selection and nothing shown it reads "1/0".
  return std::to_string(selected_row ? *selected_row + 1 : 1) + "/" + std::to_string(shown);
}

}  // namespace scrivly
