// A small page written the way a new page is: a list of 1,000 words with a filter input above it
// and the chosen word below, its keys in the help panel. The page itself is FilteredListPage and
// the two helpers before it; the test drives it like a user.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app_base/dialogs/shortcut_info.h"
#include "components/search_input/search_input.h"
#include "components/select/select.h"
#include "hooks/use_keys.h"
#include "hooks/use_text_entry.h"
#include "platform/ui/headless.h"
#include "platform/ui/ui.h"

namespace scrivly {
namespace {

struct Word {
  std::string text;
};

widgets::Line select_row_line(const Word& word) { return widgets::Line(word.text); }

std::vector<Word> words_containing(const std::vector<Word>& words, const std::string& filter) {
  std::vector<Word> kept;
  std::copy_if(words.begin(), words.end(), std::back_inserter(kept),
               [&](const Word& w) { return w.text.find(filter) != std::string::npos; });
  return kept;
}

struct FilteredListPageProps {
  std::vector<Word> words{};
};

ui::Element FilteredListPage(ui::Hooks& hooks, FilteredListPageProps props) {
  ui::State<std::string> filter = hooks.use_state(std::string{});
  ui::State<std::string> chosen = hooks.use_state(std::string{});
  ui::State<bool> help = hooks.use_state(false);
  const KeyShortcutInfo page_keys =
      use_keys(hooks, true,
               KeyTable()
                   .on({Key::ch('c')}, "清除选中", "C", [chosen]() mutable { chosen.set(std::string{}); })
                   .on({Key::ch('i')}, "帮助", "I", [help]() mutable { help.set(!help.get()); }));
  const std::string applied = filter.get();
  const SharedItems<Word> shown = hooks.use_memo(applied, [&] { return share_items(words_containing(props.words, applied)); });
  return ui::fragment(ui::elements(
      ui::view({.width = ui::percent(100), .height = ui::percent(100)},
               ui::elements(ui::component<SearchInput>({.placeholder = "按s过滤",
                                                        .on_change = [filter](std::string text) mutable { filter.set(std::move(text)); },
                                                        .on_clear = [filter]() mutable { filter.set(std::string{}); },
                                                        .clear_on_escape = true,
                                                        .is_active = !help.get()}),
                            ui::component<Select<Word>>({.items = shown,
                                                         .empty_message = "没有匹配的词",
                                                         .on_select = [chosen](Word w) mutable { chosen.set(w.text); },
                                                         .is_editing = !help.get()}),
                            ui::text({.text = widgets::Text("选中: " + chosen.get()), .layout = {.height = ui::cells(1)}}))),
      ui::component<ShortcutInfo>({.key_shortcut_info = page_keys.then(select_shortcuts()), .open = help.get()})));
}

// The page under the application's editing flag, as App provides it.
ui::Element Host(ui::Hooks& hooks) {
  ui::State<bool> editing = hooks.use_state(false);
  std::vector<Word> words;
  for (int i = 0; i < 1000; ++i) words.push_back({"word" + std::to_string(i)});
  return ui::context_provider(IsEditing{editing},
                              ui::elements(ui::component<FilteredListPage>({.words = std::move(words)})));
}

class FilteredListPageTest : public ::testing::Test {
 protected:
  void type(const std::string& text) {
    for (char c : text) term_.press_char(static_cast<unsigned char>(c));
  }
  bool shows(const std::string& text) const { return term_.text().find(text) != std::string::npos; }

  ui::HeadlessTerminal term_{[] { return ui::component<Host>(); }, 60, 30};
};

TEST_F(FilteredListPageTest, TypingFiltersLiveAndPageKeysStandAside) {
  term_.draw();
  EXPECT_TRUE(shows("word999") || shows("word0"));
  type("sword99c");  // "c" is a page key, but the input holds the keyboard: it is typed
  term_.draw();
  EXPECT_TRUE(shows("没有匹配的词")) << term_.text();
  term_.press(term::KeyCode::Backspace());
  term_.draw();
  EXPECT_TRUE(shows("word990")) << term_.text();
  EXPECT_TRUE(shows("word999")) << term_.text();
  term_.press(term::KeyCode::Enter());  // no submit handler: typing goes on, the list takes no key
  term_.press(term::KeyCode::Esc());    // stops typing and empties the filter
  term_.press(term::KeyCode::Down());
  term_.press(term::KeyCode::Enter());
  term_.draw();
  EXPECT_TRUE(shows("选中: word0")) << term_.text();
  term_.press_char('c');  // not typing now: the page key runs
  term_.draw();
  EXPECT_FALSE(shows("选中: word0")) << term_.text();
}

TEST_F(FilteredListPageTest, TheHelpRowsAreTheTablesThatDispatch) {
  term_.press_char('i');
  term_.draw();
  const std::string screen = term_.text();
  std::size_t at = 0;
  for (const char* row : {"清除选中", "帮助", "选择下一个", "J / ▼", "选择上一个", "K / ▲", "确认选择", "Enter"}) {
    const std::size_t found = screen.find(row, at);
    ASSERT_NE(found, std::string::npos) << row << " in order in\n" << screen;
    at = found;
  }
}

}  // namespace
}  // namespace scrivly
