/*
 * Draws one book as a boxed list row. book_row puts the book, the theme and the highlight flag
 * into a BookRow that owns all three, so the row can be drawn after the caller's data is gone.
 * draw paints the box first, then the non-empty fields inside it as one wrapped paragraph.
 */
#include "pages/network_novel/book_row.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/network_novel/row_box.h"
#include "platform/widgets/paragraph.h"

namespace scrivly {

namespace {

using widgets::Line;
using widgets::Span;
using widgets::Style;

class BookRow final : public ListItemWidget {
 public:
  BookRow(ruvesta::BookListItem book, ThemeConfig theme, bool highlighted)
      : book_(std::move(book)), theme_(std::move(theme)), highlighted_(highlighted) {}

  void draw(widgets::Rect area, widgets::Buffer& buffer) const override {
    const widgets::Rect inner = draw_row_box(area, buffer, highlighted_ ? std::optional(theme_.selected) : std::nullopt);
    const Style line_style = highlighted_ ? theme_.basic.text.patch(theme_.selected) : theme_.basic.text;
    const ruvesta::BookInfo& info = book_.info;
    // Pointers into book_, which outlives the draw, so picking the fields copies no text. The
    // introduction stands last, so its wrapped lines push no other field down.
    const std::pair<const char*, const std::string*> fields[] = {
        {"名称：", &info.name},          {"作者：", &info.author},     {"类型：", &info.kind},
        {"最新章节：", &info.last_chapter}, {"字数：", &info.word_count}, {"简介：", &info.intro}};
    std::vector<Line> lines;
    for (const auto& [label, value] : fields) {
      if (value->empty()) continue;
      lines.push_back(Line({Span(label, theme_.basic.border_info), Span(*value)}, line_style));
    }
    widgets::Paragraph(widgets::Text(std::move(lines))).wrap(widgets::Wrap{.trim = true}).draw(inner, buffer);
  }

 private:
  ruvesta::BookListItem book_;
  ThemeConfig theme_;
  bool highlighted_;
};

}  // namespace

ItemWidget book_row(ruvesta::BookListItem book, ThemeConfig theme, bool highlighted) {
  return std::make_shared<BookRow>(std::move(book), std::move(theme), highlighted);
}

}  // namespace scrivly
