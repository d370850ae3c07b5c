/*
 * Gives tests a one-line text element and ready-made key press events. The element keeps the props
 * of its latest update, reports their layout and draws their text clipped to the width of its
 * area. label() wraps it for use in a tree, and the key_press() overloads differ only in taking a
 * character or a key code.
 */
#pragma once
// Small components shared by the framework's tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/component.h"
#include "platform/ui/hooks.h"

namespace scrivly::ui::testing {

// Draws one line of text at the top left of its area.
struct LabelProps {
  std::string text;
  Layout layout{};
};

class Label final : public StructComponent<LabelProps> {
 public:
  void update(LabelProps props, UpdateContext&) override { props_ = std::move(props); }
  void draw(DrawContext& ctx) override {
    Rect a = ctx.area();
    // An area without cells has no first row to write the text on.
    if (a.is_empty()) return;
    ctx.buffer().set_stringn(a.x, a.y, props_.text, a.width, widgets::Style{});
  }
  Layout layout() const override { return props_.layout; }

 private:
  LabelProps props_;
};

inline Element label(std::string text, Layout layout = {}) {
  return element<Label>(LabelProps{std::move(text), layout});
}

inline term::Event key_press(char32_t c, term::KeyModifiers modifiers = {}) {
  return term::Event(term::KeyEvent{term::KeyCode::Char(c), modifiers, term::KeyEventKind::Press});
}

inline term::Event key_press(term::KeyCode code, term::KeyModifiers modifiers = {}) {
  return term::Event(term::KeyEvent{code, modifiers, term::KeyEventKind::Press});
}

}  // namespace scrivly::ui::testing
