// Modal, Border, ScrollView and TreeSelect drawn through the headless terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

using widgets::Modifier;

// Renders the built-in containers into a small in-memory terminal and compares the resulting rows,
// styles and areas with exact expectations. Each terminal draws its first frame while it is
// constructed, so the tests read rows straight away. Input then reaches the page either as a state
// change followed by a draw, or as a key press that runs the component's event handler and
// redraws. Components that own their state pass a handle out through a pointer in their props,
// which lets a test check the state and the picture together.
Element FilledPage(Hooks&, State<bool> open) {
  return fragment(elements(
      testing::label("xxxxxxxxxx"),
      modal(ModalProps{.open = open.get(),
                       .width = cells(4),
                       .height = cells(1),
                       .style = widgets::Style{}.with_modifier(Modifier::DIM),
                       .children = elements(testing::label("ok"))})));
}

TEST(Modal, DimsWhatIsBehindClearsItsBoxAndDrawsItsContentAbove) {
  auto open = State<bool>::detached(true);
  HeadlessTerminal term([&] { return component<FilledPage>(open); }, 10, 3);
  EXPECT_EQ(term.lines()[0], "xxxxxxxxxx");
  // The box starts at column (10 - 4) / 2 = 3 on row 1, which gives the three leading blanks. The
  // expected row has no blanks after the text, so trailing ones are not part of a line.
  EXPECT_EQ(term.lines()[1], "   ok");  // a 4-cell box centred on the middle row, cleared
  const widgets::Buffer& b = term.buffer();
  EXPECT_TRUE(b.at(0, 0).modifier.contains(Modifier::DIM));
  EXPECT_TRUE(b.at(9, 2).modifier.contains(Modifier::DIM));
  EXPECT_FALSE(b.at(3, 1).modifier.contains(Modifier::DIM));  // the dialog itself
  // A detached state belongs to no tree, so this write alone draws nothing and the next frame has
  // to be asked for.
  open.set(false);
  term.draw();
  EXPECT_EQ(term.lines()[1], "");
  EXPECT_FALSE(term.buffer().at(0, 0).modifier.contains(Modifier::DIM));
}

// Calls the area computation directly, without a terminal, so that rounding and clamping show as
// plain numbers.
TEST(Modal, AreaIsCentredOffsetAndKeptInsideTheMargin) {
  Rect frame{0, 0, 80, 24};
  EXPECT_EQ(modal_area(ModalProps{.width = percent(50), .height = cells(6)}, frame), (Rect{20, 9, 40, 6}));
  // Percentages are taken of the frame inside the margin, here 78x22: 80% gives 62 and 17, rounded
  // down. Centring then gives x = 1 + (78 - 62) / 2 = 9 and y = 1 + (22 - 17) / 2 = 3.
  EXPECT_EQ(modal_area(ModalProps{.width = percent(80), .height = percent(80), .margin = Edges::all(1)}, frame),
            (Rect{9, 3, 62, 17}));
  // The offset would push the box far off the right edge, so x stops at 80 - 10 = 70, where the
  // box still fits whole.
  EXPECT_EQ(modal_area(ModalProps{.width = cells(10), .height = cells(2), .offset_x = 100}, frame), (Rect{70, 11, 10, 2}));
  EXPECT_EQ(modal_area(ModalProps{.width = cells(200), .height = cells(200)}, frame), frame);
}

TEST(Border, DrawsLinesTitlesAndPlacesChildrenInside) {
  HeadlessTerminal term(
      [] {
        return border(BorderProps{.top_title = widgets::Line("T").aligned(widgets::Alignment::Center),
                                  .bottom_title = widgets::Line("b"),
                                  .padding = Edges::symmetric(0, 1),
                                  .children = elements(testing::label("hi"))});
      },
      7, 3);
  // The lines leave 5x1 cells inside. The horizontal padding of 1 puts "hi" at column 2, while the
  // titles replace cells of the border lines and take no room from the children.
  EXPECT_EQ(term.lines(), (std::vector<std::string>{"┌──T──┐", "│ hi  │", "└b────┘"}));
}

// Six rows of fixed height, twice what the three-row terminals below can show, so the content has
// to scroll.
Element TallContent(Hooks&, std::uint16_t scroll_y) {
  std::vector<Element> rows;
  for (int i = 0; i < 6; ++i) rows.push_back(testing::label("row" + std::to_string(i), Layout{.height = cells(1)}));
  return scroll_view(ScrollViewProps{.scroll_y = scroll_y, .children = std::move(rows)});
}

TEST(ScrollView, ShowsTheScrolledWindowWithAVerticalScrollbar) {
  HeadlessTerminal top([] { return component<TallContent>(std::uint16_t{0}); }, 6, 3);
  EXPECT_EQ(top.lines(), (std::vector<std::string>{"row0 ▲", "row1 █", "row2 ▼"}));
  // The largest useful offset is 6 rows - 3 visible = 3, so 99 ends up showing row3 to row5.
  HeadlessTerminal bottom([] { return component<TallContent>(std::uint16_t{99}); }, 6, 3);
  EXPECT_EQ(bottom.lines()[0].substr(0, 4), "row3");  // clamped to the last window
  EXPECT_EQ(bottom.lines()[2].substr(0, 4), "row5");
}

TEST(ScrollView, AddsAHorizontalScrollbarForWideContentAndNoneWhenItFits) {
  // The content is declared 20 cells wide in a 5-cell view. The bar takes the bottom row only, and
  // the text still gets all five columns because the height fits and needs no vertical bar.
  HeadlessTerminal wide(
      [] { return scroll_view(ScrollViewProps{.content_width = 20, .children = elements(testing::label("abcdefghij"))}); },
      5, 3);
  EXPECT_EQ(wide.lines()[0], "abcde");
  EXPECT_EQ(wide.lines()[2], "◄█══►");
  HeadlessTerminal fits([] { return scroll_view(ScrollViewProps{.children = elements(testing::label("abc"))}); }, 5, 3);
  EXPECT_EQ(fits.lines(), (std::vector<std::string>{"abc", "", ""}));
}

// Builds a folder with one leaf, followed by a top-level leaf. The result of with_children can be
// dereferenced here because a single child cannot repeat an identifier.
std::vector<TreeItem> sample_tree() {
  auto folder = TreeItem::with_children("/z", widgets::Line("z"), {TreeItem::leaf("/z/c.txt", widgets::Line("c.txt"))});
  return {std::move(*folder), TreeItem::leaf("/a.txt", widgets::Line("a.txt"))};
}

struct TreeProps {
  // Receives a handle to the component's state on each render, so it must point to something that
  // outlives the tree.
  State<TreeState>* out;
};

// The keys a file tree gives its TreeSelect.
Element KeyedTree(Hooks& hooks, TreeProps props) {
  State<TreeState> state = hooks.use_state(TreeState{});
  *props.out = state;
  // The handler holds its own copy of the state handle, and tree_select receives the same state,
  // so a key changes exactly what the next frame draws. Events other than keys give a null pointer
  // and are ignored.
  hooks.use_events([state](const term::Event& e) mutable {
    const term::KeyEvent* key = term::as_key(e);
    if (!key) return;
    state.write([&](TreeState& s) {
      if (key->is(term::KeyCode::Kind::Enter)) s.toggle_selected();
      if (key->is(term::KeyCode::Kind::Left)) s.key_left();
      if (key->is(term::KeyCode::Kind::Up)) s.key_up();
      if (key->is(term::KeyCode::Kind::Down)) s.key_down();
    });
  });
  return tree_select(TreeSelectProps{.items = sample_tree(), .state = state, .highlight_symbol = ">"});
}

TEST(TreeSelect, KeysOpenCloseAndWalkTheVisibleNodes) {
  using Kind = term::KeyCode::Kind;
  // One key press with the selection and the rows expected after it. The steps build on each
  // other, so changing or reordering one affects those that follow.
  struct Step {
    Kind key;
    TreePath selected;
    std::vector<std::string> lines;
  };
  // A selection path lists the identifiers from the root down, and an empty path means nothing is
  // selected. While something is selected, each row gains one column for the highlight symbol, so
  // "▶ z" becomes ">▶ z". Down stops at the last node. Left goes from a leaf to its folder, then
  // closes the folder, then clears the selection, after which Up starts from the last visible
  // node.
  const std::vector<Step> steps = {
      {Kind::Down, {"/z"}, {">▶ z", "   a.txt", ""}},
      {Kind::Enter, {"/z"}, {">▼ z", "     c.txt", "   a.txt"}},
      {Kind::Down, {"/z", "/z/c.txt"}, {" ▼ z", ">    c.txt", "   a.txt"}},
      {Kind::Down, {"/a.txt"}, {" ▼ z", "     c.txt", ">  a.txt"}},
      {Kind::Down, {"/a.txt"}, {" ▼ z", "     c.txt", ">  a.txt"}},
      {Kind::Up, {"/z", "/z/c.txt"}, {" ▼ z", ">    c.txt", "   a.txt"}},
      {Kind::Left, {"/z"}, {">▼ z", "     c.txt", "   a.txt"}},
      {Kind::Left, {"/z"}, {">▶ z", "   a.txt", ""}},
      {Kind::Left, {}, {"▶ z", "  a.txt", ""}},
      {Kind::Up, {"/a.txt"}, {" ▶ z", ">  a.txt", ""}},
  };
  State<TreeState> state;
  HeadlessTerminal term([&] { return component<KeyedTree>(TreeProps{&state}); }, 12, 3);
  EXPECT_EQ(term.lines(), (std::vector<std::string>{"▶ z", "  a.txt", ""}));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    term.press(term::KeyCode::Named(steps[i].key));
    EXPECT_EQ(state.get().selected(), steps[i].selected) << "step " << i;
    EXPECT_EQ(term.lines(), steps[i].lines) << "step " << i;
  }
}

TEST(TreeSelect, KeepsTheSelectedNodeInViewAndRefusesDuplicateIdentifiers) {
  State<TreeState> state;
  // Only one row is visible, so the selected second node can appear only if the tree scrolls to
  // it.
  HeadlessTerminal term([&] { return component<KeyedTree>(TreeProps{&state}); }, 12, 1);
  term.press(term::KeyCode::Up());  // the last visible node
  EXPECT_EQ(term.lines()[0], ">  a.txt");
  auto duplicate = TreeItem::with_children("/d", widgets::Line("d"),
                                           {TreeItem::leaf("/d/x", widgets::Line("x")), TreeItem::leaf("/d/x", widgets::Line("x"))});
  // Siblings must have distinct identifiers, since the path is what names a node. The error comes
  // back as a value, not as an exception.
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error(), "The children contain duplicate identifiers");
}

}  // namespace
}  // namespace scrivly::ui
