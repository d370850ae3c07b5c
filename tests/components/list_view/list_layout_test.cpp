#include "components/list_view/list_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace scrivly {
namespace {

// Items of the given heights; counts how often each one is built.
struct Items {
  std::vector<std::uint16_t> heights;
  std::map<std::size_t, int> builds;

  BuildItem builder() {
    return [this](std::size_t i) {
      EXPECT_LT(i, heights.size()) << "asked for an item past the end";
      ++builds[i];
      return BuiltItem{nullptr, i < heights.size() ? heights[i] : std::uint16_t{0}};
    };
  }
};

// The placed items as "index", "index^cut" (cut at the top) or "index_cut" (cut at the bottom).
std::string describe(const std::vector<PlacedItem>& placed) {
  std::string out;
  for (const PlacedItem& item : placed) {
    if (!out.empty()) out += ' ';
    out += std::to_string(item.index);
    if (item.cut.side == ItemCut::Side::Top) out += "^" + std::to_string(item.cut.amount);
    if (item.cut.side == ItemCut::Side::Bottom) out += "_" + std::to_string(item.cut.amount);
  }
  return out;
}

struct Step {
  std::optional<std::size_t> select;  // the selection before this draw
  std::string shown;
  std::size_t offset;
  std::uint16_t cut;
};

struct ScrollCase {
  const char* name;
  std::vector<std::uint16_t> heights;
  std::uint16_t rows;
  std::uint16_t padding;
  std::vector<Step> steps;  // drawn one after the other with the same state
};

void run_case(const ScrollCase& c) {
  Items items{c.heights, {}};
  BuildItem build = items.builder();
  ListViewState state;
  for (std::size_t n = 0; n < c.steps.size(); ++n) {
    const Step& step = c.steps[n];
    SCOPED_TRACE("step " + std::to_string(n));
    state.selected = step.select;
    items.builds.clear();
    EXPECT_EQ(describe(layout_list_items(state, c.heights.size(), c.rows, c.padding, build)), step.shown);
    EXPECT_EQ(state.offset, step.offset);
    EXPECT_EQ(state.first_item_cut, step.cut);
    if (c.padding != 0) continue;
    for (auto [index, count] : items.builds) EXPECT_EQ(count, 1) << "item " << index << " built twice";
  }
}

class Scrolling : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(Scrolling, KeepsTheSelectionInViewScrollingAsLittleAsPossible) { run_case(GetParam()); }

const std::vector<std::uint16_t> kTenOfTwo(10, 2);

INSTANTIATE_TEST_SUITE_P(
    ListView, Scrolling,
    ::testing::Values(
        // Five rows, items two rows high: down past the bottom cuts the first item at its top,
        // moving up within the view keeps it, selecting the cut item shows it whole.
        ScrollCase{"DownPastTheBottomThenBackUp", kTenOfTwo, 5, 0,
                   {{0, "0 1 2_1", 0, 0},
                    {2, "0^1 1 2", 0, 1},
                    {3, "1^1 2 3", 1, 1},
                    {2, "1^1 2 3", 1, 1},
                    {1, "1 2 3_1", 1, 0},
                    {0, "0 1 2_1", 0, 0}}},
        ScrollCase{"RowsOfDifferentHeights", {1, 3, 2, 4, 1}, 5, 0,
                   {{0, "0 1 2_1", 0, 0},
                    {2, "1 2", 1, 0},
                    {3, "2^1 3", 2, 1},
                    {4, "3 4", 3, 0},
                    {3, "3 4", 3, 0},
                    {2, "2 3_1", 2, 0}}},
        // Up past the top edge: the selection becomes the first item, shown whole.
        ScrollCase{"UpPastTheTop", kTenOfTwo, 5, 0, {{9, "7^1 8 9", 7, 1}, {6, "6 7 8_1", 6, 0}, {5, "5 6 7_1", 5, 0}}},
        // Wrapping from the last item to the first and back.
        ScrollCase{"WrapBothWays", kTenOfTwo, 5, 0, {{9, "7^1 8 9", 7, 1}, {0, "0 1 2_1", 0, 0}, {9, "7^1 8 9", 7, 1}}},
        // No selection draws from the top, whatever the view was.
        ScrollCase{"NoSelectionDrawsFromTheTop", kTenOfTwo, 5, 0, {{8, "6^1 7 8", 6, 1}, {std::nullopt, "0 1 2_1", 0, 0}}},
        // A selected item larger than the view shows its beginning, the same at every draw.
        ScrollCase{"SelectedItemLargerThanTheView", {2, 7, 2}, 5, 0, {{1, "1_2", 1, 2}, {1, "1_2", 1, 2}, {0, "0 1_4", 0, 0}}},
        ScrollCase{"ExactFitAtTheBottom", {2, 2, 2}, 4, 0, {{1, "0 1", 0, 0}, {2, "1 2", 1, 0}}},
        // One row of the neighbours stays in view around the selection, but not past the ends.
        ScrollCase{"SelectionPadding", std::vector<std::uint16_t>(10, 1), 5, 1,
                   {{0, "0 1 2 3 4", 0, 0},
                    {4, "1 2 3 4 5", 1, 0},
                    {5, "2 3 4 5 6", 2, 0},
                    {3, "2 3 4 5 6", 2, 0},
                    {2, "1 2 3 4 5", 1, 0},
                    {9, "5 6 7 8 9", 5, 0},
                    {0, "0 1 2 3 4", 0, 0}}},
        ScrollCase{"NoRowsAtAll", kTenOfTwo, 0, 0, {{3, "3_2", 3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListLayout, TheItemCountShrinkingUnderTheSelectionKeepsTheLastItemSelected) {
  Items items{kTenOfTwo, {}};
  BuildItem build = items.builder();
  ListViewState state{.selected = 9};
  EXPECT_EQ(describe(layout_list_items(state, 10, 5, 0, build)), "7^1 8 9");
  items.heights.resize(3);
  // The offset past the end moves to the selection.
  EXPECT_EQ(describe(layout_list_items(state, 3, 5, 0, build)), "2");
  EXPECT_EQ(state.selected, std::optional<std::size_t>(2));
  EXPECT_EQ(state.offset, 2u);
  EXPECT_EQ(state.first_item_cut, 0u);
  // Moving up from there scrolls back as usual.
  state.selected = 0;
  EXPECT_EQ(describe(layout_list_items(state, 3, 5, 0, build)), "0 1 2_1");
  // Without a selection an offset past the end goes back to the first item.
  state = ListViewState{.offset = 7};
  EXPECT_EQ(describe(layout_list_items(state, 3, 5, 0, build)), "0 1 2_1");
}

// A jump far below the view: the kept view is filled once and the view ending at the
// selection once, whatever the number of items.
TEST(ListLayout, OnlyTheItemsNearTheViewAreBuilt) {
  Items items{std::vector<std::uint16_t>(10'000, 3), {}};
  BuildItem build = items.builder();
  ListViewState state{.selected = 5'000, .offset = 4'990};
  EXPECT_EQ(describe(layout_list_items(state, 10'000, 12, 0, build)), "4997 4998 4999 5000");
  EXPECT_EQ(items.builds.size(), 8u);
  items.builds.clear();
  state.selected = 5'001;
  EXPECT_EQ(describe(layout_list_items(state, 10'000, 12, 0, build)), "4998 4999 5000 5001");
  EXPECT_LE(items.builds.size(), 8u);
  for (auto [index, count] : items.builds) EXPECT_EQ(count, 1) << "item " << index;
}

TEST(ListLayout, NoItemsLeavesTheStateAlone) {
  Items items{{}, {}};
  BuildItem build = items.builder();
  ListViewState state{.selected = 4, .offset = 3, .first_item_cut = 1};
  EXPECT_TRUE(layout_list_items(state, 0, 5, 0, build).empty());
  EXPECT_EQ(state, (ListViewState{.selected = 4, .offset = 3, .first_item_cut = 1}));
  EXPECT_TRUE(items.builds.empty());
}

struct MoveCase {
  const char* name;
  ListViewState before;
  bool next;  // select_next, else select_prev
  std::optional<std::size_t> after;
};

class SelectionMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SelectionMoves, StepOrWrap) {
  ListViewState state = GetParam().before;
  if (GetParam().next) select_next(state);
  else select_prev(state);
  EXPECT_EQ(state.selected, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    ListViewState, SelectionMoves,
    ::testing::Values(MoveCase{"NextFromNothing", {.item_count = 3, .wrap = false}, true, 0},
                      MoveCase{"PrevFromNothing", {.item_count = 3, .wrap = false}, false, 0},
                      MoveCase{"NextStep", {.selected = 1, .item_count = 3}, true, 2},
                      MoveCase{"PrevStep", {.selected = 1, .item_count = 3}, false, 0},
                      MoveCase{"NextStopsAtTheEnd", {.selected = 2, .item_count = 3, .wrap = false}, true, 2},
                      MoveCase{"PrevStopsAtTheTop", {.selected = 0, .item_count = 3, .wrap = false}, false, 0},
                      MoveCase{"NextWraps", {.selected = 2, .item_count = 3, .wrap = true}, true, 0},
                      MoveCase{"PrevWraps", {.selected = 0, .item_count = 3, .wrap = true}, false, 2},
                      MoveCase{"NextWithoutItems", {.item_count = 0}, true, std::nullopt},
                      MoveCase{"PrevWithoutItems", {.selected = 1, .item_count = 0}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scrivly
