// Widget elements: a widget with its state in a State<S>, and a draw function given the draw
// context.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"
#include "platform/widgets/list.h"

namespace scrivly::ui {
namespace {

Element ThreeEntries(Hooks&, State<widgets::ListState> selection) {
  std::vector<widgets::ListItem> items{widgets::ListItem(widgets::Line("a")), widgets::ListItem(widgets::Line("b")),
                                       widgets::ListItem(widgets::Line("c"))};
  return view({}, elements(stateful_widget(widgets::List(std::move(items)).highlight_symbol(">"), selection,
                                          {.height = cells(2)})));
}

TEST(StatefulWidget, TheDrawKeepsItsStateChangesWithoutAskingForAFrame) {
  auto selection = State<widgets::ListState>::detached(widgets::ListState{.selected = 9, .offset = 0});
  HeadlessTerminal term([&] { return component<ThreeEntries>(selection); }, 4, 3);
  // The list clamps the selection to its last entry and scrolls it into its two rows.
  EXPECT_EQ(term.lines(), (std::vector<std::string>{" b", ">c", ""}));
  EXPECT_EQ(selection.get().selected, std::optional<std::size_t>(2));
  EXPECT_EQ(selection.get().offset, 1u);
  EXPECT_FALSE(term.tree().changed_pending());
  // A key handler's write shows at the next frame.
  selection.write([](widgets::ListState& s) { s.selected = 0; });
  term.draw();
  EXPECT_EQ(term.lines(), (std::vector<std::string>{">a", " b", ""}));
}

Element CursorAtText(Hooks&, std::uint16_t column) {
  // Drawn over the whole screen, after the text.
  return fragment(elements(text({.text = widgets::Text(widgets::Line("top"))}),
                           draw_in_context([column](DrawContext& ctx) {
                             const Rect area = ctx.area();
                             ctx.buffer().set_string(area.x + 1, area.y + 2, "ab", widgets::Style{});
                             ctx.request_cursor(static_cast<std::uint16_t>(area.x + 1 + column), area.y + 2);
                           })));
}

TEST(DrawInContext, DrawsAndPlacesTheCursorInItsArea) {
  HeadlessTerminal term([] { return component<CursorAtText>(std::uint16_t{2}); }, 6, 3);
  EXPECT_EQ(term.lines(), (std::vector<std::string>{"top", "", " ab"}));
  EXPECT_EQ(term.cursor(), (CursorPosition{3, 2}));
}

}  // namespace
}  // namespace scrivly::ui
