/*
 * Turns a chapter's text, the pane's size and a scroll fraction into the rows on screen, and turns
 * key presses back into a new fraction or a chapter change. A layout is made per text, key and
 * width: its first block during the render, the rest on the blocking pool, each finished block
 * causing a new look at the progress. The line count taken from that progress gives the scroll
 * range, and the range with the fraction gives the top line. The fraction is what is stored, so
 * the position survives a change of the line count. Read-aloud and the clock run beside this and
 * feed the highlight and the bar.
 */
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

// The result is rounded because repeated float steps of 0.1 would drift. From 1.0 up gives 1.1;
// from 10.0 up the sum 10.1 is cut to 10.0, and from 0.0 down the result stays 0.0.
float step_volume(float volume, bool up) {
  const float moved = up ? std::min(volume + 0.1f, 10.0f) : std::max(volume - 0.1f, 0.0f);
  return static_cast<float>(std::round(moved * 10.0f) / 10.0f);
}

std::string content_position_text(std::size_t line, std::size_t scroll_range) {
  return std::to_string(line) + "/" + std::to_string(scroll_range) + " 行";
}

// The percent has two decimals and a trailing space, so 41.666 with the clock 20:15 gives "41.67%
// 20:15".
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
  // "HH:MM" with its terminator takes 6 of the 8 bytes.
  char out[8];
  std::strftime(out, sizeof out, "%H:%M", &local);
  return out;
}

// Checks every second but writes the state only when the text differs, so the clock asks for a
// redraw about once a minute and is at most about a second late.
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

// The layout together with a number that identifies it. The address would not do as an identity,
// since a freed layout's address can be used again.
struct PaneLayout {
  std::shared_ptr<ChapterLayout> layout;
  std::uint64_t serial = 0;  // a new one for every layout the pane makes
};

// Finishes the layout block by block off the UI thread, counting each block in the state. The
// count itself is not shown: writing it makes the pane render again and read the new progress. A
// text that fitted in the first block returns at once.
rt::Awaitable<void> finish_layout(std::shared_ptr<ChapterLayout> layout, ui::State<std::uint64_t> blocks_done) {
  if (layout->progress().complete) co_return;
  // The work holds the layout: when the pane moves on, the block in hand ends and is dropped.
  for (;;) {
    auto block = [layout] { return layout->wrap_next(kBackgroundBlockBytes); };
    const bool more = co_await rt::spawn_blocking(std::move(block));
    if (!more) break;
    blocks_done.set(blocks_done.get() + 1);
  }
  // The call that returned false may have laid out the last lines, so it is counted too; without
  // this the pane would not learn that the layout is complete.
  blocks_done.set(blocks_done.get() + 1);
}

// What the pane's keys move: the line as this render's keys have moved it, the fraction they
// store, and the chapter moves past either end.
struct ContentKeyTarget {
  std::size_t line = 0;
  std::size_t scroll_range = 0;
  ui::State<double> fraction;
  ui::Handler<void(bool)> prev_chapter;
  ui::Handler<void()> next_chapter;
};

ui::MoveFunction<void()> scroll_action(std::shared_ptr<ContentKeyTarget> target, ScrollKey key) {
  return [target, key] {
    const ScrollOutcome outcome = scroll_by_key(key, target->line, target->scroll_range);
    target->line = outcome.line;
    if (outcome.fraction) target->fraction.set(*outcome.fraction);
    if (outcome.chapter == ScrollOutcome::Chapter::Previous) target->prev_chapter(true);
    if (outcome.chapter == ScrollOutcome::Chapter::Next) target->next_chapter();
  };
}

// The pane's keys, in the order of its help rows.
KeyTable content_keys(std::shared_ptr<ContentKeyTarget> target, TtsConfigState tts_config, ui::MoveFunction<void()> toggle) {
  using Kind = term::KeyCode::Kind;
  // Makes the action of one volume key; the volume is read inside the write, so each press steps
  // from the current value and not from the one at render time.
  const auto volume_action = [tts_config](bool up) {
    return [tts_config, up]() mutable {
      tts_config.write([up](TTSConfig& config) { config.volume = step_volume(config.volume, up); });
    };
  };
  return KeyTable()
      .on({Key::ch('p')}, "播放/暂停", "P", std::move(toggle))
      .on({Key::ch('+')}, "增大音量", "+", volume_action(true))
      .on({Key::ch('-')}, "减小音量", "-", volume_action(false))
      .on({Key::named(Kind::Up), Key::ch('k')}, "向上滚动", "↑ / K", scroll_action(target, ScrollKey::Up))
      .on({Key::named(Kind::Down), Key::ch('j')}, "向下滚动", "↓ / J", scroll_action(target, ScrollKey::Down))
      .on({Key::named(Kind::Left), Key::ch('h')}, "上一章", "← / H", [target] { target->prev_chapter(false); })
      .on({Key::named(Kind::Right), Key::ch('l')}, "下一章", "→ / L", [target] { target->next_chapter(); })
      .on({Key::named(Kind::PageUp)}, "上一页", "PageUp", scroll_action(target, ScrollKey::PageUp))
      .on({Key::named(Kind::PageDown)}, "下一页", "PageDown", scroll_action(target, ScrollKey::PageDown))
      .on({Key::named(Kind::Home)}, "跳到开头", "Home", scroll_action(target, ScrollKey::Home))
      .on({Key::named(Kind::End)}, "跳到结尾", "End", scroll_action(target, ScrollKey::End));
}

}  // namespace

// The target must exist because the actions hold a pointer to it, but its handlers may be empty:
// only the help rows are read.
KeyShortcutInfo read_content_shortcuts() { return content_keys(std::make_shared<ContentKeyTarget>(), {}, {}).shortcuts(); }

// Speed and volume are shown only while playing; a speed of 1.5 and a volume of 1 give "播放中:
// 播放速度1.5 / 音量1".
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
  // The pane's own state is created on every render even when the caller gives one, which keeps
  // the order of the hooks fixed.
  ui::State<double> fraction = props.line_percent ? props.line_percent : own_fraction;
  const SharedText content = props.content ? props.content : std::make_shared<const std::string>();
  // The next-chapter handler is passed on here before the key table below moves it out of the
  // props; read-aloud needs it as well.
  ReadAloud read_aloud = use_read_aloud(hooks, content, props.content_key, props.next_chapter, std::move(props.show_error));
  const bool playing = read_aloud.is_playing;
  const std::size_t width = content_inner_width(props.width);
  std::uint64_t& layouts_made = hooks.use_ref(std::uint64_t{0});
  // The height is not part of the key, since it changes only how many rows are shown and not where
  // the lines break. The first block is wrapped here so that the render that brings a new text can
  // already show its top.
  const PaneLayout& pane_layout = hooks.use_memo(std::tuple(content, props.content_key, width), [&] {
    auto layout = std::make_shared<ChapterLayout>(content, width);
    layout->wrap_next(kFirstBlockBytes);
    return PaneLayout{std::move(layout), ++layouts_made};
  });
  const std::shared_ptr<ChapterLayout> layout = pane_layout.layout;
  // Keyed by the serial, so the background work starts once for each new layout and not on every
  // render.
  ui::use_async_effect(hooks, ui::hash_of(pane_layout.serial), [layout, blocks_done] { return finish_layout(layout, blocks_done); });
  const ChapterLayout::Progress progress = layout->progress();
  // An estimate until the layout is complete, so the range and the top line can shift as blocks
  // arrive while the fraction stays the same.
  const std::size_t line_count = estimated_line_count(progress, content->size());
  const std::size_t rows = content_text_rows(props.height);
  const std::size_t scroll_range = content_scroll_range(line_count, rows);
  const double f = fraction.get();
  const std::size_t line = hooks.use_memo(std::pair(scroll_range, f), [&] { return content_scroll_line(f, scroll_range); });
  // Lines not made yet are waited for; the last lines of a text once it is all laid out.
  const bool lines_ready = progress.complete || line + rows <= progress.lines;
  use_scrollbar(hooks, line_count, line);

  ui::use_future(hooks, [clock] { return keep_clock(clock); });

  // Each render builds a new target from its own line and range, which replaces whatever the keys
  // moved in the previous one.
  use_keys(hooks, props.is_active,
           content_keys(std::make_shared<ContentKeyTarget>(ContentKeyTarget{line, scroll_range, fraction,
                                                                            std::move(props.prev_chapter),
                                                                            std::move(props.next_chapter)}),
                        tts_config, std::move(read_aloud.toggle)));

  ui::Element body;
  // Only the body gives way to the spinner; the keys, the titles and the bar stay, so the reader
  // can still scroll or leave the chapter.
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
