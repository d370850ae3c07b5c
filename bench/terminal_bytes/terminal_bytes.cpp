// Bytes written to the terminal per frame, and the time to encode a frame: a one-cell change,
// and a full 200x60 frame of mixed Chinese and ASCII text in a few styles.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/frame_encoder.h"
#include "platform/widgets/buffer.h"

namespace {

using namespace scrivly;
using widgets::Buffer;
using widgets::Color;
using widgets::Modifier;
using widgets::Rect;
using widgets::Style;

constexpr std::uint16_t kWidth = 200;
constexpr std::uint16_t kHeight = 60;

// A reading-page-like frame: lines of Chinese prose with ASCII words, a highlighted line, a
// status bar.
Buffer mixed_frame() {
  // 200 x 60 gives 12,000 cells.
  Buffer frame(Rect{0, 0, kWidth, kHeight});
  const std::string_view prose = "第一章 雨夜 The rain kept falling on the old town, 街上没有一个人。 ";
  const Style text = Style{}.with_fg(Color::Gray);
  const Style highlight = Style{}.with_fg(Color::Black).with_bg(Color::LightYellow).with_modifier(Modifier::BOLD);
  const Style status = Style{}.with_fg(Color::White).with_bg(Color::rgb(40, 44, 52));
  // Stops one row early, after row 58, because row 59 is the status bar.
  for (std::uint16_t y = 0; y + 1 < kHeight; ++y) {
    std::uint16_t x = 0;
    while (x < kWidth) {
      const std::uint16_t next = frame.set_string(x, y, prose, y == 20 ? highlight : text);
      // set_string returns the column to go on from. If it has not moved, nothing more fits in the
      // row, and without this break the loop would never end.
      if (next == x) break;
      x = next;
    }
  }
  // Styles the whole row first, so the status colours also cover the cells that the text leaves
  // free.
  frame.set_style(Rect{0, kHeight - 1, kWidth, 1}, status);
  frame.set_string(1, kHeight - 1, "《雨夜》 第1章 12% — 按 q 退出", status);
  return frame;
}

// Times the whole loop and divides by `runs`, which gives a mean and keeps the clock calls out of
// each single run. `runs` must be above zero.
template <class F>
double microseconds_per_run(int runs, F&& f) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::micro>(elapsed).count() / runs;
}

}  // namespace

int main() {
  const Buffer blank(Rect{0, 0, kWidth, kHeight});
  const Buffer full = mixed_frame();
  // A copy, so `full` stays unchanged as the previous frame for the one-cell diff.
  Buffer one_cell = full;
  one_cell.set_string(100, 30, "X", Style{});

  std::vector<widgets::CellUpdate> updates;
  std::string out;

  // This untimed pass supplies the byte and cell counts and lets both containers grow before the
  // timing starts.
  full.diff_into(blank, updates);
  out.clear();
  term::encode_frame(updates, out);
  const std::size_t full_bytes = out.size();
  const std::size_t full_cells = updates.size();
  const double full_us = microseconds_per_run(300, [&] {
    full.diff_into(blank, updates);
    out.clear();
    term::encode_frame(updates, out);
  });
  // Encodes the updates left by the last full diff, so it has to run before the one-cell diff
  // replaces them. The gap to full_us is roughly the cost of the diff.
  const double full_encode_only_us = microseconds_per_run(300, [&] {
    out.clear();
    term::encode_frame(updates, out);
  });

  one_cell.diff_into(full, updates);
  out.clear();
  term::encode_frame(updates, out);
  const std::size_t one_bytes = out.size();
  const double one_us = microseconds_per_run(300, [&] {
    one_cell.diff_into(full, updates);
    // Cleared in every run, so that each one encodes into an empty string.
    out.clear();
    term::encode_frame(updates, out);
  });

  std::printf("bench_terminal_bytes (%ux%u)\n", kWidth, kHeight);
  std::printf("  one-cell change:   %zu bytes, diff+encode %.1f us/frame\n", one_bytes, one_us);
  std::printf("  full mixed frame:  %zu bytes for %zu cells, diff+encode %.1f us/frame, encode only %.1f us/frame\n",
              full_bytes, full_cells, full_us, full_encode_only_us);
  return 0;
}
