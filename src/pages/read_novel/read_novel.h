#pragma once
// ReadNovel<N>: the reading page of a novel of kind N, the same page for every kind. It builds the
// novel from its route state on a task, then shows either the chapter list beside the text
// (chapter mode, where it starts) or the text alone (reading mode); Tab switches, i shows the key
// help, t opens the read-aloud settings in reading mode. A chapter's text is loaded whenever the
// current chapter changes; leaving the page saves the position, the novel's cache and its
// history entry. Errors open the error dialog with "加载失败:" and stay for the visit.
//
// A novel kind takes part by a specialisation of NovelRoute:
//
//   template <> struct NovelRoute<LocalNovel> {
//     using State = std::string;                                   // the route state's type
//     static rt::Awaitable<AppResult<LocalNovel>> open(State path); // a novel with its chapters
//     static std::string history_key(const LocalNovel& novel);     // its key in the history
//   };
//   ui::Route{paths::kLocalNovel, [] { return ui::component<ReadNovel<LocalNovel>>(); }}
//
// Besides the Novel operations the page copies the novel (a chapter's text is read through a
// copy) and sets its current_chapter and line_percent when it is left.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_base/dialogs/shortcut_info.h"
#include "app_base/dialogs/warning_modal.h"
#include "app_base/states/app_states.h"
#include "cache/history.h"
#include "components/loading/loading.h"
#include "error/app_error.h"
#include "hooks/init_run.h"
#include "hooks/key_shortcut_info.h"
#include "hooks/use_init_state.h"
#include "hooks/use_keys.h"
#include "novel/novel.h"
#include "novel/reading/content_lines.h"
#include "novel/reading/reading_progress.h"
#include "novel/reading/shown_content.h"
#include "platform/runtime/blocking.h"
#include "platform/term/stderr_lines.h"
#include "pages/read_novel/read_content.h"
#include "pages/read_novel/select_chapter.h"
#include "platform/ui/async_hooks.h"
#include "platform/ui/ui.h"

namespace scrivly {

template <class N>
struct NovelRoute;

// The page's switches: reading or chapter mode, the key help, the read-aloud settings.
struct ReadNovelModes {
  ui::State<bool> read_mode;
  ui::State<bool> help;
  ui::State<bool> tts_mode;
};

// The page's own keys: Tab switches the mode, i the key help, t the read-aloud settings (not
// while the help is open). Their help rows are those of the mode shown.
KeyTable read_novel_keys(ReadNovelModes modes, bool read_mode, bool tts_mode);

// The help rows of a mode: the page's own keys, then those of the pane that holds the keyboard
// (the chapter list, the text, or the read-aloud settings).
KeyShortcutInfo mode_shortcuts(const KeyShortcutInfo& page_keys, bool read_mode, bool tts_mode);
// The key-help pairs of chapter mode, and of reading mode with the settings panel closed or open.
KeyShortcutInfo chapter_mode_shortcuts();
KeyShortcutInfo reading_mode_shortcuts(bool tts_mode);

// The read-aloud settings panel; the page keeps it in its tree in both modes, so its downloads
// and the engine load go on while the chapter list is shown.
ui::Element read_aloud_settings_slot(bool open, bool active);

// The page's state cells that its operations share.
template <class N>
struct ReadNovelCells {
  ui::State<SharedChapterNames> chapter_names;
  ui::State<std::size_t> current_chapter;
  ui::State<ShownContent> content;
  ui::State<bool> content_loading;
  ui::State<double> line_percent;
  ui::State<bool> is_read_mode;
  ui::State<std::optional<N>> novel;
  ui::State<std::optional<AppError>> error;
};

// The display form of a chapter's text, made on the blocking pool (a chapter of any size).
struct DisplayTextWork {
  std::shared_ptr<std::string> text;
  SharedText operator()() const { return std::make_shared<const std::string>(chapter_display_text(std::move(*text))); }
};

// Shows `text`, the text of `chapter`: the key tells it from every text shown before.
template <class N>
void show_chapter_text(ReadNovelCells<N> cells, SharedText text, std::size_t chapter) {
  cells.content.write([&](ShownContent& content) {
    content.text = std::move(text);
    content.key = ContentKey{.chapter = chapter, .version = content.key.version + 1};
  });
}

// Builds the novel, stores its chapters and position, and loads its current chapter's text.
template <Novel N>
rt::Awaitable<AppResult<N>> init_read_novel(typename NovelRoute<N>::State route_state, ReadNovelCells<N> cells) {
  AppResult<N> built = co_await NovelRoute<N>::open(std::move(route_state));
  if (!built) co_return err(std::move(built).error());
  N novel = std::move(built).value();
  AppResult<std::vector<ChapterName>> names = novel.get_chapters_names();
  if (!names) co_return err(std::move(names).error());
  cells.chapter_names.set(std::make_shared<const std::vector<ChapterName>>(std::move(names).value()));
  cells.current_chapter.set(novel.current_chapter);
  cells.content_loading.set(true);
  AppResult<std::string> text = co_await novel.load_chapter_content();
  if (!text) {
    cells.content_loading.set(false);
    co_return err(std::move(text).error());
  }
  // Work and result are held in locals: g++ 12 mishandles temporaries that live across a co_await.
  DisplayTextWork work{std::make_shared<std::string>(std::move(text).value())};
  SharedText shown = co_await rt::spawn_blocking(std::move(work));
  show_chapter_text(cells, std::move(shown), novel.current_chapter);
  cells.content_loading.set(false);
  cells.line_percent.set(novel.line_percent);
  co_return novel;
}

// One chapter move under the novel's lock: on success the page follows it, on failure the error
// is shown and the position stays.
template <Novel N, class Move, class OnMoved>
void move_chapter(ReadNovelCells<N> cells, Move move, OnMoved on_moved) {
  cells.novel.write([&](std::optional<N>& novel) {
    if (!novel) return;
    ChapterMove moved = move(*novel);
    if (!moved) return;
    if (!*moved) {
      cells.error.set(std::optional<AppError>(std::move(*moved).error()));
      return;
    }
    cells.current_chapter.set(moved->value());
    on_moved();
  });
}

template <Novel N>
void read_next_chapter(ReadNovelCells<N> cells) {
  const std::size_t current = cells.current_chapter.get();
  const std::size_t count = cells.chapter_names.read([](const SharedChapterNames& names) { return names ? names->size() : 0; });
  move_chapter(cells, [&](N& novel) { return next_chapter(novel, current, count); },
               [&] { cells.line_percent.set(0.0); });
}

template <Novel N>
void read_prev_chapter(ReadNovelCells<N> cells, bool from_scroll) {
  const std::size_t current = cells.current_chapter.get();
  move_chapter(cells, [&](N& novel) { return prev_chapter(novel, current, from_scroll); },
               [&] { cells.line_percent.set(0.0); });
}

// A chapter chosen in the list: the page goes to reading mode at the same fraction.
template <Novel N>
void select_read_chapter(ReadNovelCells<N> cells, std::size_t index) {
  move_chapter(cells, [&](N& novel) { return move_to_chapter(novel, index); }, [&] { cells.is_read_mode.set(true); });
}

// Loads the current chapter's text through a copy of the novel; the loading flag rises only
// when the read takes longer than 200 ms. Before the novel is built there is nothing to load.
template <Novel N>
rt::Awaitable<void> load_current_chapter_content(ReadNovelCells<N> cells) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  LoadingTimer timer(done, cells.content_loading);
  std::optional<N> copy = cells.novel.get();
  if (copy) {
    AppResult<std::string> text = co_await copy->load_chapter_content();
    if (text) {
      DisplayTextWork work{std::make_shared<std::string>(std::move(text).value())};
      SharedText shown = co_await rt::spawn_blocking(std::move(work));
      show_chapter_text(cells, std::move(shown), copy->current_chapter);
    } else {
      cells.error.set(std::optional<AppError>(std::move(text).error()));
    }
    finish_loading(done, cells.content_loading);
  } else {
    done->store(true);
  }
  co_await timer.join();
}

template <Novel N>
ui::Element ReadNovel(ui::Hooks& hooks) {
  using RouteState = typename NovelRoute<N>::State;
  std::shared_ptr<const RouteState> route_state = hooks.use_route_state<RouteState>();
  const ui::Size size = hooks.use_terminal_size();
  HistoryState history = hooks.use_context<HistoryState>();

  ui::State<SharedChapterNames> chapter_names = hooks.use_state(SharedChapterNames{});
  ui::State<std::size_t> current_chapter = hooks.use_state(std::size_t{0});
  ui::State<ShownContent> content = hooks.use_state(ShownContent{});
  ui::State<bool> is_read_mode = hooks.use_state(false);
  ui::State<bool> is_tts_mode = hooks.use_state(false);
  ui::State<bool> content_loading = hooks.use_state(false);
  ui::State<bool> show_help = hooks.use_state(false);
  ui::State<double> line_percent = hooks.use_state(0.0);

  // The cells of the initialiser are made first so that it can be handed all of them.
  auto init = detail::use_init_cells<N, AppError>(hooks);
  const ReadNovelCells<N> cells{chapter_names, current_chapter, content, content_loading,
                                line_percent, is_read_mode, init.value, init.error};
  // The route state is shared, not copied: this runs at every render and the novel holds the whole
  // table of contents.
  ui::use_future(hooks, [init, cells, state = route_state]() mutable {
    return run_initialiser<N, AppError>(init, [cells, state = std::move(state)]() -> rt::Awaitable<AppResult<N>> {
      if (!state) return []() -> rt::Awaitable<AppResult<N>> { co_return err(AppError::general("没有小说")); }();
      return init_read_novel<N>(*state, cells);
    });
  });

  // The save runs before the cells go (unmount handlers come first), so it reads the novel then.
  hooks.use_on_unmount([cells, history]() mutable {
    std::optional<N> novel = cells.novel.get();
    const std::string key = novel ? NovelRoute<N>::history_key(*novel) : std::string{};
    history.write([&](std::optional<History>& current) {
      // Nothing can be shown any more: a failed write goes to standard error, which holds it
      // until the terminal is given back.
      AppResult<Unit> saved =
          save_reading_progress(std::move(novel), cells.current_chapter.get(), cells.line_percent.get(), current, key);
      if (!saved.ok()) term::write_stderr_line("Failed to save the reading position: " + saved.error().display());
    });
  });

  const std::size_t current = current_chapter.get();
  ui::use_async_effect(hooks, ui::hash_of(current), [cells] { return load_current_chapter_content<N>(cells); });

  const KeyShortcutInfo page_keys =
      use_keys(hooks, true, read_novel_keys({is_read_mode, show_help, is_tts_mode}, is_read_mode.get(), is_tts_mode.get()));

  if (init.loading.get()) return ui::component<Loading>({.tip = "加载小说中..."});

  auto [chapter_name, chapter_percent] = init.value.read([](const std::optional<N>& novel) {
    if (!novel) return std::pair(std::string{}, 0.0);
    return std::pair(novel->get_current_chapter_name().value_or(std::string{}), novel->chapter_percent().value_or(0.0));
  });
  const bool read_mode = is_read_mode.get();
  const bool help = show_help.get();
  const bool tts_mode = is_tts_mode.get();
  const ShownContent shown = content.get();
  ReadContentProps content_props{.content = shown.text,
                                 .content_key = shown.key,
                                 .chapter_name = std::move(chapter_name),
                                 .prev_chapter = [](bool) {},
                                 .next_chapter = [] {},
                                 .chapter_percent = chapter_percent,
                                 .line_percent = line_percent,
                                 .width = size.width,
                                 .height = size.height,
                                 .is_active = false,
                                 .loading = content_loading.get()};
  // The rows are only gathered while the help is open.
  ui::Element help_panel = ui::component<ShortcutInfo>(
      {.key_shortcut_info = help ? mode_shortcuts(page_keys, read_mode, tts_mode) : KeyShortcutInfo{}, .open = help});
  ui::Element page;
  if (read_mode) {
    content_props.prev_chapter = [cells](bool from_scroll) { read_prev_chapter<N>(cells, from_scroll); };
    content_props.next_chapter = [cells] { read_next_chapter<N>(cells); };
    content_props.show_error = [shown = cells.error](AppError error) mutable { shown.set(std::optional<AppError>(std::move(error))); };
    content_props.is_active = !tts_mode && !help;
    page = ui::view({.width = ui::percent(100), .height = ui::percent(100)},
                    ui::elements(ui::component<ReadContent>(std::move(content_props)), std::move(help_panel)));
  } else {
    content_props.width = static_cast<std::uint16_t>(size.width / 2);
    page = ui::view({.width = ui::percent(100), .height = ui::percent(100), .direction = ui::FlexDirection::Row},
                    ui::elements(ui::component<SelectChapter>(
                                     {.current_index = current,
                                      .chapter_names = chapter_names.get(),
                                      .on_select = [cells](std::size_t index) { select_read_chapter<N>(cells, index); },
                                      .is_active = !help}),
                                 ui::component<ReadContent>(std::move(content_props)), std::move(help_panel)));
  }
  const std::optional<AppError> error = init.error.get();
  // The settings panel first, so that the key help and the error dialog are drawn above it.
  return ui::fragment(ui::elements(
      read_aloud_settings_slot(read_mode && tts_mode, read_mode && tts_mode && !help), std::move(page),
      ui::component<WarningModal>({.message = "加载失败:" + debug_optional_error(error),
                                   .on_close = [] {},
                                   .is_error = true,
                                   .open = error.has_value()})));
}

}  // namespace scrivly
