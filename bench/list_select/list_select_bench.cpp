// A ListSelect of N rows, three lines each, in a 200x60 headless terminal: the time of one frame
// (rendering the tree, building the visible rows and drawing them) and of one key press that
// moves the selection (dispatch, then the frame it causes), for several N, with the selection
// near the top and deep in the list. Only the rows in view should be built, so the times should
// not grow with N. The one cost that does grow is the page's: it hands the list a copy of its
// items at every render (here 8 bytes a row).

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "components/list_select/list_select.h"
#include "platform/ui/headless.h"
#include "platform/widgets/paragraph.h"

namespace {

using namespace scrivly;
using Clock = std::chrono::steady_clock;

struct Rows {
  std::vector<std::size_t> ids;             // the list's items: cheap to copy
  std::vector<std::string> titles;          // what the rows show, looked up by index
  std::shared_ptr<std::size_t> builds = std::make_shared<std::size_t>(0);
  ui::State<ListViewState> state;
};

ItemBuilder three_line_rows(const Rows& rows) {
  return [titles = &rows.titles, builds = rows.builds](const ListItemContext& context) {
    ++*builds;
    const std::string& title = (*titles)[context.index];
    widgets::Style style = context.is_selected ? widgets::Style{}.with_fg(widgets::Color::LightGreen) : widgets::Style{};
    widgets::Text text({widgets::Line(title, style), widgets::Line("  第三章 风起云涌 · the old words", style),
                        widgets::Line("  本地小说                         33.33% 2025-03-08 21:07:45", style)});
    return BuiltItem{make_item_widget(widgets::Paragraph(std::move(text))), 3};
  };
}

struct HostProps {
  Rows* rows = nullptr;
};

ui::Element Host(ui::Hooks& hooks, HostProps props) {
  Rows& rows = *props.rows;
  rows.state = hooks.use_state(ListViewState{.selected = 0});
  return ui::component<ListSelect<std::size_t>>({.items = rows.ids,
                                                 .render_item = three_line_rows(rows),
                                                 .on_select = [](std::size_t) {},
                                                 .state = rows.state,
                                                 .is_editing = true,
                                                 .top_title = widgets::Line("列表"),
                                                 .empty_message = "暂无"});
}

template <class F>
double micros_per_run(int runs, F&& run) {
  const auto start = Clock::now();
  for (int i = 0; i < runs; ++i) run();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / runs;
}

void measure(std::size_t count) {
  Rows rows;
  for (std::size_t i = 0; i < count; ++i) {
    rows.ids.push_back(i);
    rows.titles.push_back("第" + std::to_string(i + 1) + "本 Novel " + std::to_string(i + 1));
  }
  ui::HeadlessTerminal term([&] { return ui::component<Host>({.rows = &rows}); }, 200, 60);
  constexpr int kRuns = 2000;
  for (std::size_t start : {std::size_t{0}, count / 2}) {
    rows.state.write([&](ListViewState& s) { s.selected = start; });
    term.settle();
    *rows.builds = 0;
    const double frame = micros_per_run(kRuns, [&] { term.draw(); });
    const double built = static_cast<double>(*rows.builds) / kRuns;
    // Down and Up in turn, so the selection stays where it was put.
    bool down = true;
    const double key = micros_per_run(kRuns, [&] {
      term.press(down ? term::KeyCode::Down() : term::KeyCode::Up());
      down = !down;
    });
    std::printf("%8zu rows, selection at %7zu: frame %6.1f us (%4.1f rows built), key press + frame %6.1f us\n", count,
                start, frame, built, key);
  }
}

}  // namespace

int main() {
  std::printf("ListSelect, rows of three lines, 200x60 (goal: well under 1000 us per frame, independent of rows)\n");
  for (std::size_t count : {std::size_t{100}, std::size_t{10'000}, std::size_t{100'000}}) measure(count);
  return 0;
}
