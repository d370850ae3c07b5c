#pragma once
// text(props): styled lines drawn with the widget library's paragraph: aligned, cut at the
// width or word-wrapped (with or without trimming the blanks that start a wrapped line), and
// scrolled by rows and columns.

#include <cstdint>
#include <optional>

#include "platform/ui/component.h"
#include "platform/widgets/paragraph.h"
#include "platform/widgets/text.h"

namespace scrivly::ui {

struct TextProps {
  widgets::Text text{};
  // For lines without an alignment of their own (else the text's, else Left).
  std::optional<widgets::Alignment> alignment{};
  // Absent: lines longer than the width are cut. {.trim = true}: word wrap, leading blanks of
  // wrapped lines dropped; {.trim = false}: word wrap keeping them.
  std::optional<widgets::Wrap> wrap{};
  widgets::Style style{};  // over the whole area, beneath the text
  std::uint16_t scroll_rows = 0;
  std::uint16_t scroll_columns = 0;
  Layout layout{};
};

widgets::Paragraph paragraph_of(const TextProps& props);

class TextElement final : public StructComponent<TextProps> {
 public:
  void update(TextProps props, UpdateContext&) override;
  void draw(DrawContext& ctx) override { paragraph_.draw(ctx.area(), ctx.buffer()); }
  Layout layout() const override { return layout_; }

 private:
  widgets::Paragraph paragraph_;
  Layout layout_;
};

Element text(TextProps props);

}  // namespace scrivly::ui
