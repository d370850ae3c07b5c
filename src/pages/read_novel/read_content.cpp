#include "pages/read_novel/read_content.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include "app_base/states/app_states.h"
#include "cache/tts_config.h"
#include "components/loading/loading.h"
#include "hooks/use_keys.h"
#include "hooks/use_scrollbar.h"
#include "hooks/use_theme.h"
#include "novel/reading/chapter_layout.h"
#include "novel/reading/content_lines.h"
#include "novel/reading/content_scroll.h"
#include "pages/read_novel/tts/read_aloud.h"
#include "platform/runtime/blocking.h"
#include "platform/runtime/time.h"
#include "platform/ui/async_hooks.h"

namespace scrivly {

float step_volume(float volume, bool up) {
  const float moved = up ? std::min(volume + 0.1f, 10.0f) : std::max(volume - 0.1f, 0.0f);
  return static_cast<float>(std::round(moved * 10.0f) / 10.0f);
}

std::string content_position_text(std::size_t line, std::size_t scroll_range) {
  return std::to_string(line) + "/" + std::to_string(scroll_range) + " 行";
}

std::string content_progress_text(double chapter_percent, const std::string& clock) {
  char percent[64];
  std::snprintf(percent, sizeof percent, "%.2f%% ", chapter_percent);
  return percent + clock;
}

namespace {

// The shortest text that reads back as the same float: 1 for 1.0, 1.5 for 1.5.
std::string shortest_float(float value) {
  char out[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(out, sizeof out, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(out, nullptr) == value) break;
  }
  return out;
}

std::string local_clock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char out[8];
  std::strftime(out, sizeof out, "%H:%M", &local);
  return out;
}

rt::Awaitable<void> keep_clock(ui::State<std::string> clock) {
  for (;;) {
    std::string now = local_clock();
    if (clock.get() != now) clock.set(std::move(now));
    co_await rt::sleep(std::chrono::seconds(1));
  }
}

// The first block is laid out during the render that brings the text: enough for any first
// screen, and the whole of most chapters. The rest follows on the blocking pool.
constexpr std::size_t kFirstBlockBytes = 64 * 1024;
constexpr std::size_t kBackgroundBlockBytes = 256 * 1024;

struct PaneLayout {
  std::shared_ptr<ChapterLayout> layout;
  std::uint64_t serial = 0;  // a new one for every layout the pane makes
};

rt::Awaitable<void> finish_layout(std::shared_ptr<ChapterLayout> layout, ui::State<std::uint64_t> blocks_done) {
  if (layout->progress().complete) co_return;
  // The work holds the layout: when the pane moves on, the block in hand ends and is dropped.
  for (;;) {
    auto block = [layout] { return layout->wrap_next(kBackgroundBlockBytes); };
    const bool more = co_await rt::spawn_blocking(std::move(block));
    if (!more) break;
    blocks_done.set(blocks_done.get() + 1);
  }
  blocks_done.set(blocks_done.get() + 1);
}

std::optional<ScrollKey> scroll_key_of(const term::KeyEvent& key) {
  using Kind = term::KeyCode::Kind;
  if (key.is_char('k') || key.code == term::KeyCode::Named(Kind::Up)) return ScrollKey::Up;
  if (key.is_char('j') || key.code == term::KeyCode::Named(Kind::Down)) return ScrollKey::Down;
  if (key.code == term::KeyCode::Named(Kind::PageUp)) return ScrollKey::PageUp;
  if (key.code == term::KeyCode::Named(Kind::PageDown)) return ScrollKey::PageDown;
  if (key.code == term::KeyCode::Named(Kind::Home)) return ScrollKey::Home;
  if (key.code == term::KeyCode::Named(Kind::End)) return ScrollKey::End;
  return std::nullopt;
}

}  // namespace

std::string read_aloud_status(bool playing, float speed, float volume) {
  if (!playing) return "按 p 播放/暂停";
  return "播放中: 播放速度" + shortest_float(speed) + " / 音量" + shortest_float(volume);
}

ui::Element ReadContent(ui::Hooks& hooks, ReadContentProps props) {
  const ThemeConfig theme = use_theme(hooks);
  TtsConfigState tts_config = hooks.use_context<TtsConfigState>();
  ui::State<double> own_fraction = hooks.use_state(0.0);
  ui::State<std::string> clock = hooks.use_state(local_clock());
  ui::State<std::uint64_t> blocks_done = hooks.use_state(std::uint64_t{0});
  ui::State<double> fraction = props.line_percent ? props.line_percent : own_fraction;
  const SharedText content = props.content ? props.content : std::make_shared<const std::string>();
  ReadAloud read_aloud = use_read_aloud(hooks, content, props.content_key, props.next_chapter, std::move(props.show_error));
  const bool playing = read_aloud.is_playing;
  const std::size_t width = content_inner_width(props.width);
  std::uint64_t& layouts_made = hooks.use_ref(std::uint64_t{0});
  const PaneLayout& pane_layout = hooks.use_memo(std::tuple(content, props.content_key, width), [&] {
    auto layout = std::make_shared<ChapterLayout>(content, width);
    layout->wrap_next(kFirstBlockBytes);
    return PaneLayout{std::move(layout), ++layouts_made};
  });
  const std::shared_ptr<ChapterLayout> layout = pane_layout.layout;
  ui::use_async_effect(hooks, ui::hash_of(pane_layout.serial), [layout, blocks_done] { return finish_layout(layout, blocks_done); });
  const ChapterLayout::Progress progress = layout->progress();
  const std::size_t line_count = estimated_line_count(progress, content->size());
  const std::size_t rows = content_text_rows(props.height);
  const std::size_t scroll_range = content_scroll_range(line_count, rows);
  const double f = fraction.get();
  const std::size_t line = hooks.use_memo(std::pair(scroll_range, f), [&] { return content_scroll_line(f, scroll_range); });
  // Lines not made yet are waited for; the last lines of a text once it is all laid out.
  const bool lines_ready = progress.complete || line + rows <= progress.lines;
  use_scrollbar(hooks, line_count, line);

  ui::use_future(hooks, [clock] { return keep_clock(clock); });

  hooks.use_events([active = props.is_active, line = std::size_t{line}, scroll_range, fraction, tts_config,
                    prev = std::move(props.prev_chapter), next = std::move(props.next_chapter),
                    toggle = std::move(read_aloud.toggle)](const term::Event& event) mutable {
    const term::KeyEvent* key = term::as_key(event);
    if (!active || !key || !key->is_press()) return;
    if (std::optional<ScrollKey> scroll = scroll_key_of(*key)) {
      const ScrollOutcome outcome = scroll_by_key(*scroll, line, scroll_range);
      line = outcome.line;
      if (outcome.fraction) fraction.set(*outcome.fraction);
      if (outcome.chapter == ScrollOutcome::Chapter::Previous) prev(true);
      if (outcome.chapter == ScrollOutcome::Chapter::Next) next();
      return;
    }
    using Kind = term::KeyCode::Kind;
    if (key->is_char('h') || key->code == term::KeyCode::Named(Kind::Left)) {
      prev(false);
    } else if (key->is_char('l') || key->code == term::KeyCode::Named(Kind::Right)) {
      next();
    } else if (key->is_char('p')) {
      toggle();
    } else if (key->is_char('+') || key->is_char('-')) {
      const bool up = key->is_char('+');
      tts_config.write([up](TTSConfig& config) { config.volume = step_volume(config.volume, up); });
    }
  });

  ui::Element body;
  if (props.loading || !lines_ready) {
    body = ui::component<Loading>({.tip = "加载内容中..."});
  } else {
    // Only the rows on screen are cut into styled lines: a frame costs the same for any length.
    const std::vector<text::LineRange> shown = layout->lines(line, rows);
    // The spoken segment is found by its byte range while it plays.
    const std::optional<text::LineRange> spoken =
        playing && read_aloud.spoken_segment ? locate_segment(*content, *read_aloud.spoken_segment) : std::nullopt;
    const widgets::Style highlight = widgets::Style{}.with_fg(theme.colors.successColor);
    body = ui::text({.text = widgets::Text(content_lines(*content, shown, spoken, highlight)),
                     .style = theme.basic.text,
                     .layout = {.width = ui::percent(100), .height = ui::auto_size()}});
  }
  const auto [speed, volume] = tts_config.read([](const TTSConfig& c) { return std::pair(c.speed, c.volume); });
  ui::Element bar = ui::view(
      {.width = ui::percent(100), .height = ui::cells(1), .direction = ui::FlexDirection::Row},
      ui::elements(ui::text({.text = widgets::Text(widgets::Line(content_position_text(line, scroll_range),
                                                                 theme.novel.page)),
                             .layout = {.width = ui::percent(50)}}),
                   ui::text({.text = widgets::Text(widgets::Line(content_progress_text(props.chapter_percent, clock.get()),
                                                                 theme.novel.progress)),
                             .alignment = widgets::Alignment::Right,
                             .layout = {.width = ui::percent(50)}})));
  return ui::border({.border_style = theme.basic.border,
                     .top_title = widgets::Line(props.chapter_name, theme.novel.chapter).aligned(widgets::Alignment::Center),
                     .bottom_title = widgets::Line(read_aloud_status(playing, speed, volume), theme.novel.page)
                                         .aligned(widgets::Alignment::Center),
                     .layout = {.width = ui::percent(100), .height = ui::percent(100)},
                     .children = ui::elements(std::move(body), std::move(bar))});
}

}  // namespace scrivly
