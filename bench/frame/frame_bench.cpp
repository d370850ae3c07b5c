// Draws a full 200x60 reader frame (a chapter list and a content pane of mixed Chinese and ASCII
// text, both boxed) and diffs it against the frame before, the way the render loop does.
//
// Prints per-frame times and the number of cells that change. An argument sets the number of
// steady-state frames (2000 by default), e.g. 100 to count instructions under callgrind. The terminal backend adds the bytes
// its encoder writes for those updates at the marked hook below.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/widgets/block.h"
#include "platform/widgets/buffer.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/list.h"
#include "platform/widgets/paragraph.h"
#include "platform/widgets/scrollbar.h"

namespace {

using namespace scrivly::widgets;
using Clock = std::chrono::steady_clock;

constexpr Rect kScreen{0, 0, 200, 60};

struct Scene {
  List chapters;
  ListState chapter_state;
  Paragraph content;
  std::size_t line_count = 0;
};

Scene make_scene() {
  Scene s;
  std::vector<ListItem> items;
  for (int i = 0; i < 300; ++i) items.emplace_back("第" + std::to_string(i + 1) + "章 Chapter " + std::to_string(i + 1) + " 风起云涌");
  s.chapters = List(std::move(items));
  s.chapters.block(Block::bordered().title(Line("目录").aligned(Alignment::Center)).border_style(Style{}.with_modifier(Modifier::DIM)))
      .highlight_style(Style{}.with_fg(Color::LightGreen))
      .highlight_symbol("➤ ");
  s.chapter_state.select(42);

  Text text;
  const std::string row =
      "他抬头望向远方的群山，心中默念 the old words 一遍又一遍，风从 valley 里吹来，带着雨后泥土的气息与松针的清香。";
  for (int i = 0; i < 80; ++i) text.lines.emplace_back(row, Style{});
  s.line_count = text.lines.size();
  s.content = Paragraph(std::move(text));
  s.content.block(Block::bordered()
                      .title(Line("第四十三章 夜雨").aligned(Alignment::Center))
                      .title_bottom(Line("按 p 播放/暂停").aligned(Alignment::Center)));
  return s;
}

void draw_frame(Scene& s, Buffer& buf) {
  auto panes = Layout::horizontal({Constraint::percentage(30), Constraint::fill(1)}).split(kScreen);
  s.chapters.draw(panes[0], buf, s.chapter_state);
  s.content.draw(panes[1], buf);
  Scrollbar().draw(Rect{panes[1].x, static_cast<std::uint16_t>(panes[1].y + 1), panes[1].width,
                        static_cast<std::uint16_t>(panes[1].height - 2)},
                   buf, ScrollbarState{s.line_count / 58, 0, 0});
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

// argv[1]: the number of steady-state frames (2000 when not given).
int main(int argc, char** argv) {
  Scene scene = make_scene();
  Buffer previous(kScreen);
  Buffer current(kScreen);
  std::vector<CellUpdate> updates;

  // First frame against a blank screen.
  draw_frame(scene, current);
  current.diff_into(previous, updates);
  const std::size_t first_frame_cells = updates.size();

  // Steady state: redraw the same frame into a cleared buffer and diff it against the last one.
  const int kFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  Clock::duration draw_time{}, diff_time{};
  std::size_t changed = 0;
  for (int i = 0; i < kFrames; ++i) {
    std::swap(previous, current);
    auto t0 = Clock::now();
    current.reset();
    draw_frame(scene, current);
    auto t1 = Clock::now();
    current.diff_into(previous, updates);
    auto t2 = Clock::now();
    draw_time += t1 - t0;
    diff_time += t2 - t1;
    changed += updates.size();
  }

  // One cell changed: the selection marker moves one item down.
  std::swap(previous, current);
  current.reset();
  scene.chapter_state.select(43);
  draw_frame(scene, current);
  current.diff_into(previous, updates);
  const std::size_t selection_move_cells = updates.size();

  std::swap(previous, current);
  current = previous;
  current.set_string(199, 30, "X", Style{});  // on the right border
  current.diff_into(previous, updates);
  const std::size_t one_cell = updates.size();

  std::printf("frame 200x60, %d frames\n", kFrames);
  std::printf("  draw:  %.1f us per frame\n", micros(draw_time) / kFrames);
  std::printf("  diff:  %.1f us per frame\n", micros(diff_time) / kFrames);
  std::printf("  total: %.1f us per frame\n", micros(draw_time + diff_time) / kFrames);
  std::printf("cells changed: first frame %zu, unchanged redraw %zu, selection moved %zu, one cell %zu\n",
              first_frame_cells, changed / kFrames, selection_move_cells, one_cell);
  // Hook: the terminal backend prints here the bytes its encoder writes for `updates`.
  return 0;
}
