/*
 * Draws one book source as a boxed row in two forms: without a value in look_.marked the saved
 * list's row, with one the import list's row and its check column. draw takes the box style and
 * the text style from two separate rules, then puts the name on the first line and the address and
 * update time side by side on the second.
 */
#include "pages/network_novel/book_source_row.h"

#include <limits>
#include <memory>
#include <utility>

#include "cache/local_date_time.h"
#include "pages/network_novel/row_box.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/paragraph.h"

namespace scrivly {

namespace {

using widgets::Constraint;
using widgets::Line;
using widgets::Style;

class BookSourceRow final : public ListItemWidget {
 public:
  BookSourceRow(ruvesta::BookSource source, ThemeConfig theme, BookSourceRowLook look)
      : source_(std::move(source)), theme_(std::move(theme)), look_(look) {}

  void draw(widgets::Rect area, widgets::Buffer& buffer) const override {
    const bool marked = look_.marked.value_or(false);
    widgets::Rect inner = draw_row_box(area, buffer, box_style());
    // The check takes one column off the left of the box. The rest of draw works in what remains,
    // so both forms share it.
    if (look_.marked) {
      const auto columns = widgets::Layout::horizontal({Constraint::length(1), Constraint::fill(1)}).split(inner);
      widgets::Paragraph(widgets::Text(Line(marked ? "✔" : "☐"))).draw(columns[0], buffer);
      inner = columns[1];
    }
    const auto lines = widgets::Layout::vertical({Constraint::length(1), Constraint::length(1)}).split(inner);
    const Style text = text_style();
    widgets::Paragraph(widgets::Text(Line(source_.book_source_name, text))).draw(lines[0], buffer);
    const auto halves =
        widgets::Layout::horizontal({Constraint::percentage(50), Constraint::percentage(50)}).split(lines[1]);
    widgets::Paragraph(widgets::Text(Line("网址: " + source_.book_source_url, text))).draw(halves[0], buffer);
    // The text style is patched over the info style, so whatever a highlight or mark sets wins.
    widgets::Paragraph(widgets::Text(Line(last_update_text(source_), theme_.basic.border_info.patch(text))))
        .draw(halves[1], buffer);
  }

 private:
  // The saved list: `selected` when highlighted. The import list: `highlight` when highlighted,
  // else `selected` when marked.
  std::optional<Style> box_style() const {
    if (!look_.marked) return look_.highlighted ? std::optional(theme_.selected) : std::nullopt;
    // The highlight comes before the mark here, while text_style puts the mark first. A marked row
    // under the cursor therefore gets a highlight box with selected text, and both facts stay
    // visible.
    if (look_.highlighted) return theme_.highlight;
    return *look_.marked ? std::optional(theme_.selected) : std::nullopt;
  }

  // The saved list patches with `selected` when highlighted; the import list with `selected`
  // when marked, else with `highlight` when highlighted.
  Style text_style() const {
    const Style base = theme_.basic.text;
    if (!look_.marked) return look_.highlighted ? base.patch(theme_.selected) : base;
    if (*look_.marked) return base.patch(theme_.selected);
    return look_.highlighted ? base.patch(theme_.highlight) : base;
  }

  ruvesta::BookSource source_;
  ThemeConfig theme_;
  BookSourceRowLook look_;
};

}  // namespace

std::string last_update_text(const ruvesta::BookSource& source) {
  std::string when;
  // The time is unsigned, and a value above the signed 64-bit maximum would turn negative in the
  // cast and give a wrong date. Such a value leaves the date empty, as a failed format does.
  if (source.last_update_time <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    AppResult<std::string> formatted = format_timestamp_millis(static_cast<std::int64_t>(source.last_update_time));
    if (formatted) when = std::move(formatted).value();
  }
  return "最后更新: " + when;
}

ItemWidget book_source_row(ruvesta::BookSource source, ThemeConfig theme, BookSourceRowLook look) {
  return std::make_shared<BookSourceRow>(std::move(source), std::move(theme), look);
}

}  // namespace scrivly
