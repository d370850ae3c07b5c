/*
 * Runs a one-line text field that is either idle or typing. Each render takes over a changed
 * value, bundles the page's handlers and registers a key handler; that handler edits the buffer
 * and stores the verdict in hook states, which the next render reads for the text, border and
 * title. Submitting and escaping leave typing through the shared text entry, after any clearing.
 */
#include "components/search_input/search_input.h"

#include <functional>
#include <memory>
#include <optional>

#include "components/input_text/input_text.h"
#include "hooks/use_text_entry.h"
#include "hooks/use_theme.h"

namespace scrivly {

namespace {

using Kind = term::KeyCode::Kind;

// An empty `accepted` means no check result is held, as at the start and after clearing; the
// border then stays plain.
struct Verdict {
  std::optional<bool> accepted;
  std::string message;
};

struct SearchInputState {
  ui::State<EditBuffer> buffer;
  ui::State<Verdict> verdict;
};

// Remembers which `value` was last taken over, by its hash. The flag makes the first render take
// it whatever the hash is.
struct TakenValue {
  bool taken = false;
  std::size_t hash = 0;
};

// The handlers and flags of one render, shared by its key handler.
struct SearchInputHandlers {
  ui::Handler<Validation(std::string)> validate;
  ui::Handler<bool(std::string)> on_submit;
  ui::Handler<void(std::string)> on_change;
  ui::Handler<void()> on_clear;
  bool clear_on_submit = false;
  bool clear_on_escape = false;
  bool is_active = false;
};

// on_clear comes last, so it finds the text and verdict already reset. on_change is not called for
// this.
void clear_input(SearchInputState& state, const SearchInputHandlers& handlers) {
  state.buffer.write([](EditBuffer& b) { b.clear(); });
  state.verdict.set(Verdict{});
  handlers.on_clear();
}

void handle_search_input_event(const term::Event& event, SearchInputState& state, TextEntry& entry,
                               const SearchInputHandlers& handlers) {
  const term::KeyEvent* key = term::as_key(event);
  if (!key || !key->is_press() || !handlers.is_active) return;
  if (!entry.typing()) {
    // The key that starts typing is used up here and does not enter the text.
    if (key->is_char('s')) entry.start();
    return;
  }
  if (key->is(Kind::Enter)) {
    if (handlers.on_submit.is_default()) return;
    // A refusal leaves text, verdict and typing as they are, so the user can correct the entry.
    if (!handlers.on_submit(state.buffer.get().edit_text())) return;
    if (handlers.clear_on_submit) clear_input(state, handlers);
    entry.stop();
    return;
  }
  if (key->is(Kind::Esc)) {
    if (handlers.clear_on_escape) clear_input(state, handlers);
    entry.stop();
    return;
  }
  std::string text;
  bool changed = false;
  // The text is copied out so that the page's handlers run after the write has ended, not inside
  // it.
  state.buffer.write([&](EditBuffer& b) {
    std::string before = b.edit_text();
    apply_edit_key(b, *key);
    text = b.edit_text();
    changed = text != before;
  });
  // Gets a copy, because the check below takes the text by move.
  if (changed) handlers.on_change(text);
  if (handlers.validate.is_default()) return;
  Validation result = handlers.validate(std::move(text));
  state.verdict.set(Verdict{result.accepted, std::move(result.message)});
}

// The message on one line: its lines follow each other with nothing between them.
widgets::Line one_line(const std::string& message, const widgets::Style& style) {
  // The parts' own styles are dropped for the given one; "too" and "long" on two lines become
  // "toolong".
  widgets::Line line;
  for (widgets::Line& part : widgets::Text::raw(message).lines)
    for (widgets::Span& span : part.spans) line.spans.emplace_back(std::move(span.content), style);
  return line;
}

}  // namespace

KeyShortcutInfo search_input_shortcuts(std::string_view description) { return {{description, "S"}}; }

ui::Element SearchInput(ui::Hooks& hooks, SearchInputProps props) {
  const ThemeConfig theme = use_theme(hooks);
  TextEntry entry = use_text_entry(hooks, props.is_active);
  SearchInputState state{hooks.use_state(EditBuffer{}), hooks.use_state(Verdict{})};
  TakenValue& taken = hooks.use_ref(TakenValue{});
  const std::size_t value_hash = std::hash<std::string>{}(props.value);
  // Comparing with the last taken value, not the buffer, keeps what the user typed: with value "a"
  // and text "ab", a render with "a" again changes nothing, while "c" replaces the text.
  if (!taken.taken || taken.hash != value_hash) {
    // Silent because this happens during the render, which reads the buffer further down.
    state.buffer.set_silent(EditBuffer(props.value));
    taken = TakenValue{true, value_hash};
  }
  // Copies of the event closure share one set of handlers. The placeholder is not moved here, as
  // the input below still needs it.
  auto handlers = std::make_shared<SearchInputHandlers>(
      SearchInputHandlers{std::move(props.validate), std::move(props.on_submit), std::move(props.on_change), std::move(props.on_clear),
                          props.clear_on_submit, props.clear_on_escape, props.is_active});
  hooks.use_events([state, entry, handlers](const term::Event& event) mutable {
    handle_search_input_event(event, state, entry, *handlers);
  });

  const bool typing = entry.typing();
  const Verdict verdict = state.verdict.get();
  widgets::Style border_style = theme.basic.border;
  std::optional<widgets::Line> title;
  // The verdict stays stored when typing ends without clearing, so it shows again once typing
  // resumes.
  if (typing && verdict.accepted) {
    const bool ok = *verdict.accepted;
    border_style = ok ? theme.search.success_border : theme.search.error_border;
    if (!verdict.message.empty())
      title = one_line(verdict.message, ok ? theme.search.success_border_info : theme.search.error_border_info);
  }
  ui::Element input = ui::component<InputText>({.buffer = state.buffer.get(),
                                                .placeholder = std::move(props.placeholder),
                                                .caret_style = widgets::Style{}.with_bg(widgets::Color::DarkGray),
                                                .placeholder_style = theme.search.placeholder,
                                                .text_style = theme.search.text,
                                                .hide_caret = !typing});
  return ui::border({.border_style = border_style,
                     .top_title = std::move(title),
                     .layout = {.width = ui::percent(100), .height = ui::cells(3)},
                     .children = ui::elements(std::move(input))});
}

}  // namespace scrivly
