/*
 * Draws history entries as list rows and formats their progress line. The page hands its entries
 * to the builder, which makes one widget per requested index; the widget then draws from its own
 * copies, so a row does not depend on the list it came from. Both kinds of entry share one layout
 * and differ only in the source label.
 */
#include "pages/select_history/history_row.h"

#include <cstdio>
#include <utility>

#include "platform/widgets/block.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/paragraph.h"

namespace scrivly {

namespace {

using widgets::Alignment;
using widgets::Constraint;
using widgets::Line;
using widgets::Style;

// Holds the entry and the theme by value, so it can be drawn after the arguments it was built from
// are gone.
class HistoryRow final : public ListItemWidget {
 public:
  HistoryRow(HistoryItem item, bool selected, const ThemeConfig& theme)
      : item_(std::move(item)), selected_(selected), theme_(theme) {}

  // The border takes two of the five lines. Of the three left, the last goes to source and
  // progress and the fill part keeps two, just enough for title and chapter.
  void draw(widgets::Rect area, widgets::Buffer& buffer) const override {
    widgets::Block block = widgets::Block::bordered().border_set(widgets::BorderSet::PLAIN);
    if (selected_) block.style(theme_.selected);
    block.draw(area, buffer);
    const Style text_style = selected_ ? theme_.basic.text.patch(theme_.selected) : theme_.basic.text;
    const auto parts = widgets::Layout::vertical({Constraint::fill(1), Constraint::length(1)}).split(block.inner(area));
    // The pair type is spelled out to hold references into item_; a deduced pair would copy both
    // strings at each draw.
    const auto [title, chapter] = std::visit(
        [](const auto& item) { return std::pair<const std::string&, const std::string&>(item.title, item.current_chapter); },
        item_);
    widgets::Paragraph(widgets::Text({Line(title), Line(chapter).aligned(Alignment::Center)}))
        .style(text_style)
        .draw(parts[0], buffer);
    const auto halves =
        widgets::Layout::horizontal({Constraint::percentage(50), Constraint::percentage(50)}).split(parts[1]);
    // The text style is patched over the info style, so on a selected row the selection's settings
    // win.
    widgets::Paragraph(widgets::Text(Line(source_label())))
        .style(theme_.basic.border_info.patch(text_style))
        .draw(halves[0], buffer);
    widgets::Paragraph(widgets::Text(Line(history_progress_text(item_))))
        .style(text_style)
        .alignment(Alignment::Right)
        .draw(halves[1], buffer);
  }

 private:
  std::string source_label() const {
    if (const auto* network = std::get_if<NetworkHistoryItem>(&item_)) return "书源：" + network->book_source;
    return "本地小说";
  }

  HistoryItem item_;
  bool selected_;
  ThemeConfig theme_;
};

}  // namespace

std::string history_progress_text(const HistoryItem& item) {
  return std::visit(
      [](const auto& entry) {
        // snprintf cuts output at the buffer's size, so an odd value cannot overrun it. A percent
        // of 12.5 becomes "12.50".
        char percent[64];
        std::snprintf(percent, sizeof percent, "%.2f", entry.percent);
        return std::string(percent) + "% " + format_date_time(
                   LocalDateTime::at_local_offset(entry.last_read_at.unix_seconds, entry.last_read_at.nanoseconds));
      },
      item);
}

ItemWidget render_history_row(const HistoryItem& item, bool selected, const ThemeConfig& theme) {
  return std::make_shared<HistoryRow>(item, selected, theme);
}

ItemBuilder history_row(std::vector<HistoryEntry> entries, ThemeConfig theme) {
  return [entries = std::move(entries), theme = std::move(theme)](const ListItemContext& context) {
    // The index must belong to the captured entries: at() throws std::out_of_range otherwise.
    // Since they are a copy, the page has to build a new row builder when the history changes.
    return BuiltItem{render_history_row(entries.at(context.index).second, context.is_selected, theme),
                     kHistoryRowHeight};
  };
}

}  // namespace scrivly
