/*
 * Filters the chapter titles by the submitted search text and draws the matching rows in a
 * selectable list under a search input. Submitting or clearing a search writes one state cell, and
 * the next render derives the rows, the counter and the empty message from it. Each row carries
 * its chapter's own index, so a choice in a filtered list still names the right chapter. The list
 * state is held here and handed to the list, which lets the counter follow the highlight.
 */
#include "pages/read_novel/select_chapter.h"

#include <functional>
#include <string_view>
#include <utility>

#include "app_base/states/app_states.h"
#include "components/search_input/search_input.h"
#include "components/select/select.h"
#include "novel/reading/chapter_search.h"

namespace scrivly {

// Draws the title alone; the index in `second` stays in the row for on_select.
widgets::Line select_row_line(const ChapterRow& row) { return widgets::Line(row.chapter.first); }

namespace {

// Text is accepted exactly when chapter_search_problem reports nothing, and the message is then
// empty.
Validation validate_chapter_search(const std::string& text) {
  std::optional<std::string> problem = chapter_search_problem(text);
  return Validation{.accepted = !problem, .message = problem.value_or("")};
}

SharedItems<ChapterRow> chapter_rows(const std::vector<ChapterName>& chapters, const std::string& search_text) {
  std::vector<ChapterRow> rows;
  // Titles are moved out of the filter's result; the shared chapter list is const and stays whole
  // for the next search.
  for (ChapterName& chapter : filter_chapters(chapters, search_text)) rows.push_back(ChapterRow{std::move(chapter)});
  return share_items(std::move(rows));
}

// Feeds both the list and the help rows, so a changed key text shows in both.
ListKeyHelp chapter_list_help() {
  return {{ListKey::Up, "选择上一章", "↑ / K"}, {ListKey::Down, "选择下一章", "↓ / J"}, {ListKey::Enter, "确认选择章节", "Enter"}};
}

}  // namespace

KeyShortcutInfo select_chapter_shortcuts() {
  return select_shortcuts(chapter_list_help()).then(search_input_shortcuts("搜索章节"));
}

ui::Element SelectChapter(ui::Hooks& hooks, SelectChapterProps props) {
  ui::State<std::string> search_text = hooks.use_state(std::string{});
  ui::State<widgets::ListState> list_state = hooks.use_state(widgets::ListState{});
  const std::string applied = search_text.get();
  // The list is dereferenced below, so a null one is replaced by an empty vector.
  const SharedChapterNames chapters = props.chapter_names ? props.chapter_names : std::make_shared<const std::vector<ChapterName>>();
  // The shared pointer compares by address, not by content: changed chapters have to arrive as a
  // new vector to count as a change.
  const std::pair<std::string, SharedChapterNames> deps{applied, chapters};
  const SharedItems<ChapterRow> shown = hooks.use_memo(deps, [&] { return chapter_rows(*chapters, applied); });
  // The counter reads the highlight as the list will draw it, moved back onto the last row.
  const std::optional<std::size_t> highlighted = clamped_selection(list_state.get().selected, shown->size());

  return ui::view(
      {.width = ui::percent(100), .height = ui::percent(100)},
      ui::elements(
          ui::component<SearchInput>({.value = "",
                                      .placeholder = "按s搜索章节,以$开头输入数字表示索引",
                                      .validate = [](std::string text) { return validate_chapter_search(text); },
                                      .on_submit = [search_text](std::string text) mutable {
                                        // Rows follow the submitted text, not the typing: this
                                        // cell changes on submit and on clear.
                                        search_text.set(std::move(text));
                                        return true;
                                      },
                                      .on_clear = [search_text]() mutable { search_text.set(std::string{}); },
                                      .clear_on_submit = false,
                                      .clear_on_escape = true,
                                      .is_active = props.is_active}),
          ui::component<Select<ChapterRow>>(
              {.selected_index = props.current_index,
               .items = shown,
               .empty_message = std::string(chapter_list_empty_message(applied)),
               .top_title = widgets::Line("目录").aligned(widgets::Alignment::Center),
               .bottom_title = widgets::Line(chapter_list_counter(highlighted, shown->size())),
               .on_select = [on_select = std::move(props.on_select)](ChapterRow row) { on_select(row.chapter.second); },
               .state = list_state,
               .help = chapter_list_help(),
               .is_editing = props.is_active})));
}

}  // namespace scrivly
