/*
 * Draws list_view in a headless terminal and compares the screen, and for the horizontal case
 * calls draw_list_view straight on a buffer. Host makes the list state with a hook and hands the
 * handle back through Scene, so a test can change the selection from outside and settle the
 * terminal to see it. The root lambdas hold the scene by reference, so each scene is declared
 * before its terminal.
 */
#include "components/list_view/list_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/list_select/text_rows.h"
#include "platform/ui/headless.h"
#include "platform/ui/hooks.h"
#include "platform/widgets/paragraph.h"
#include "support/screen.h"

namespace scrivly {
namespace {

using testing::expect_screen;

struct Scene {
  std::vector<std::string> items;
  bool with_state = true;
  ui::State<ListViewState> state{};
};

struct HostProps {
  Scene* scene = nullptr;
};

ui::Element Host(ui::Hooks& hooks, HostProps props) {
  Scene& scene = *props.scene;
  // Assigned while rendering, so a test can use scene.state only once Host has run.
  scene.state = hooks.use_state(ListViewState{});
  return list_view({.block = widgets::Block::bordered(),
                    .item_builder = testing::text_rows(scene.items),
                    .state = scene.with_state ? scene.state : ui::State<ListViewState>{},
                    .item_count = scene.items.size()});
}

std::vector<std::string> two_line_items(int n) {
  std::vector<std::string> items;
  // The '\n' makes every item two rows high, which lets an odd number of rows cut one in half.
  for (int i = 0; i < n; ++i) items.push_back("item " + std::to_string(i) + " top\nitem " + std::to_string(i) + " end");
  return items;
}

TEST(ListViewDraw, ACutItemShowsOnlyItsVisiblePart) {
  Scene scene{two_line_items(10)};
  ui::HeadlessTerminal term([&] { return ui::component<Host>({.scene = &scene}); }, 16, 7);
  expect_screen(term, {"┌──────────────┐", "│item 0 top    │", "│item 0 end    │", "│item 1 top    │",
                       "│item 1 end    │", "│item 2 top    │", "└──────────────┘"});
  // Items 0 to 2 need six rows and the border leaves five, so item 0 loses its first row. The "> "
  // stands on one row only because text_rows puts it before the whole text, not before each line.
  scene.state.write([](ListViewState& s) { s.selected = 2; });
  term.settle();
  expect_screen(term, {"┌──────────────┐", "│item 0 end    │", "│item 1 top    │", "│item 1 end    │",
                       "│> item 2 top  │", "│item 2 end    │", "└──────────────┘"});
  // The initial state cannot know the 10; it comes from the item_count prop.
  EXPECT_EQ(scene.state.get().item_count, 10u);
  EXPECT_FALSE(scene.state.get().wrap);
}

TEST(ListViewDraw, WithoutItemsOnlyTheBlockAndWithoutStateNothing) {
  Scene scene{{}};
  ui::HeadlessTerminal term([&] { return ui::component<Host>({.scene = &scene}); }, 6, 3);
  expect_screen(term, {"┌────┐", "│    │", "└────┘"});
  // Items are added in the same step, so the blank screen can only be due to the default-made
  // state handle.
  scene.with_state = false;
  scene.items = two_line_items(2);
  term.draw();
  expect_screen(term, {});
}

// Items placed rightwards, each as wide as its text: the cut one shows its right part.
TEST(ListViewDraw, AHorizontalListCutsAlongTheWidth) {
  ListViewState position{.selected = 2};
  ui::State<ListViewState> state = ui::State<ListViewState>::detached(position);
  ListViewProps props{.item_builder = [](const ListItemContext& context) {
                        const std::string word = "w" + std::to_string(context.index) + "xx";
                        return BuiltItem{make_item_widget(widgets::Paragraph(widgets::Text(widgets::Line(word)))), 4};
                      },
                      .state = state,
                      .item_count = 5,
                      .axis = ListAxis::Horizontal};
  // Items 0 to 2 need 12 columns and there are 10, so "w0xx" loses its left two.
  widgets::Buffer buffer(widgets::Rect{0, 0, 10, 1});
  draw_list_view(props, buffer.area(), buffer);
  EXPECT_EQ(buffer.row_text(0), "xxw1xxw2xx");
  EXPECT_EQ(state.get().offset, 0u);
  EXPECT_EQ(state.get().first_item_cut, 2u);
}

}  // namespace
}  // namespace scrivly
