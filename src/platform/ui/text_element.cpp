/*
 * Converts text props into a paragraph at each update, so that draw only renders the stored one.
 */
#include "platform/ui/text_element.h"

namespace scrivly::ui {

widgets::Paragraph paragraph_of(const TextProps& props) {
  widgets::Paragraph p(props.text);
  p.style(props.style).scroll(props.scroll_rows, props.scroll_columns);
  // Alignment and wrap are set only when given, which leaves the paragraph's own defaults
  // otherwise.
  if (props.alignment) p.alignment(*props.alignment);
  if (props.wrap) p.wrap(*props.wrap);
  return p;
}

void TextElement::update(TextProps props, UpdateContext&) {
  layout_ = props.layout;
  paragraph_ = paragraph_of(props);
}

Element text(TextProps props) { return element<TextElement>(std::move(props)); }

}  // namespace scrivly::ui
