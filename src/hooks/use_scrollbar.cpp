/*
 * Draws a scrollbar measured in whole screens. use_scrollbar keeps one record across renders: the
 * render writes the length and position, the before-draw hook the area, and the after-draw hook
 * reads all three.
 */
#include "hooks/use_scrollbar.h"

#include "platform/widgets/scrollbar.h"

namespace scrivly {

namespace {

struct ScrollbarRecord {
  std::size_t content_length = 0;
  std::optional<std::size_t> position;
  widgets::Rect area;
};

}  // namespace

void draw_content_scrollbar(widgets::Rect area, widgets::Buffer& buffer, std::size_t content_length,
                            std::optional<std::size_t> position) {
  const std::size_t rows = area.height;
  // The zero test must come before the divisions by `rows`; content that fits, or is empty, gets
  // no bar.
  if (rows == 0 || rows >= content_length) return;
  // With 10 rows, 95 entries at position 42 become length 9 and position 4.
  const widgets::ScrollbarState state{.content_length = content_length / rows,
                                      .position = position.value_or(0) / rows,
                                      .viewport_content_length = 0};
  // One row stays free at each end: y 3 and height 10 give y 4 and height 8. Below two rows the
  // subtraction would wrap, so the height is 0.
  const widgets::Rect bar = area.height < 2
                                ? widgets::Rect{area.x, area.y, area.width, 0}
                                : widgets::Rect{area.x, static_cast<std::uint16_t>(area.y + 1), area.width,
                                                static_cast<std::uint16_t>(area.height - 2)};
  widgets::Scrollbar(widgets::ScrollbarOrientation::VerticalRight).draw(bar, buffer, state);
}

void use_scrollbar(ui::Hooks& hooks, std::size_t content_length, std::optional<std::size_t> position) {
  ScrollbarRecord& record = hooks.use_ref(ScrollbarRecord{});
  record.content_length = content_length;
  record.position = position;
  ScrollbarRecord* kept = &record;
  hooks.use_before_draw([kept](widgets::Rect area, widgets::Buffer&) { kept->area = area; });
  hooks.use_after_draw([kept](widgets::Rect, widgets::Buffer& buffer) {
    draw_content_scrollbar(kept->area, buffer, kept->content_length, kept->position);
  });
}

}  // namespace scrivly
