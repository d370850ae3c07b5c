// Router history rules and the router/outlet elements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/ui.h"
#include "test_components.h"

namespace scrivly::ui {
namespace {

using testing::label;

// Reduces a history to its paths, oldest first, so that one comparison covers both content and
// order. Route states are left out.
std::vector<std::string> paths(const RouterHistory& h) {
  std::vector<std::string> out;
  for (const HistoryEntry& e : h.entries()) out.push_back(e.path);
  return out;
}

struct Op {
  char kind;  // 'p' push, 'b' back, 'f' forward
  std::string path;
};

// What the history must hold after all ops have run on a list that starts with the single entry
// /home. `index` is the position of the current entry in `entries`.
struct HistoryCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<std::string> entries;
  std::size_t index;
};

TEST(RouterHistory, PushBackAndForward) {
  // The last two rows trace the limit of ten entries. Eleven pushes after /home would make twelve,
  // so /home and /1 fall out and the newest sits at index 9. In the other, nine pushes fill the
  // list and nine backs reach index 0; the push of /x then drops the nine forward entries, so
  // there is room and /home is kept.
  const std::vector<HistoryCase> cases = {
      {"back on the first entry stays", {{'b', ""}}, {"/home"}, 0},
      {"forward on the last entry stays", {{'p', "/a"}, {'f', ""}}, {"/home", "/a"}, 1},
      {"back then forward", {{'p', "/a"}, {'p', "/b"}, {'b', ""}, {'b', ""}, {'f', ""}}, {"/home", "/a", "/b"}, 1},
      {"a push after back drops the forward entries",
       {{'p', "/a"}, {'p', "/b"}, {'b', ""}, {'p', "/c"}, {'f', ""}},
       {"/home", "/a", "/c"},
       2},
      {"eleven pushes keep the ten newest",
       {{'p', "/1"}, {'p', "/2"}, {'p', "/3"}, {'p', "/4"}, {'p', "/5"}, {'p', "/6"}, {'p', "/7"}, {'p', "/8"},
        {'p', "/9"}, {'p', "/10"}, {'p', "/11"}},
       {"/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10", "/11"},
       9},
      {"a full list keeps its current oldest entry",
       {{'p', "/1"}, {'p', "/2"}, {'p', "/3"}, {'p', "/4"}, {'p', "/5"}, {'p', "/6"}, {'p', "/7"}, {'p', "/8"},
        {'p', "/9"}, {'b', ""}, {'b', ""}, {'b', ""}, {'b', ""}, {'b', ""}, {'b', ""}, {'b', ""}, {'b', ""},
        {'b', ""}, {'p', "/x"}},
       {"/home", "/x"},
       1},
  };
  for (const HistoryCase& c : cases) {
    // A new history for each row, so that no row depends on the moves of the one before.
    RouterHistory h("/home", RouteState{});
    for (const Op& op : c.ops) {
      if (op.kind == 'p') h.push_path(op.path);
      if (op.kind == 'b') h.back();
      if (op.kind == 'f') h.forward();
    }
    EXPECT_EQ(paths(h), c.entries) << c.name;
    EXPECT_EQ(h.index(), c.index) << c.name;
  }
}

// back() tells whether it moved, which ends the loop. The current path is recorded before each
// step, so ten kept entries give ten paths, and the call that fails at /2 adds nothing.
TEST(RouterHistory, BackWalksTheKeptEntriesAndStopsAtTheOldest) {
  RouterHistory h("/home", RouteState{});
  for (int i = 1; i <= 11; ++i) h.push_path("/" + std::to_string(i));
  std::vector<std::string> walked;
  do walked.push_back(h.current().path);
  while (h.back());
  EXPECT_EQ(walked, (std::vector<std::string>{"/11", "/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}));
}

TEST(RouterHistory, PlainPushSharesTheRouteStateAndATypedPushReplacesIt) {
  RouterHistory h("/home", RouteState::make(std::string("subcommand")));
  h.push_path("/a");
  // A plain push takes over the state of the entry it leaves, so both entries hold the same value.
  EXPECT_TRUE(h.current().state.same_value(h.entries()[0].state));
  EXPECT_EQ(*h.current().state.get<std::string>(), "subcommand");
  h.push("/b", RouteState::make(42));
  EXPECT_EQ(h.current().state.get<std::string>(), nullptr);  // read by type
  EXPECT_EQ(*h.current().state.get<int>(), 42);
  // The state carried on is that of the current entry, now the int from /b, and not the one the
  // history began with.
  h.push_path("/c");
  EXPECT_EQ(*h.current().state.get<int>(), 42);
}

// A page that counts its own renders, to show whether it was remounted.
Element Page(Hooks& hooks, std::string name) {
  // The ref lives as long as the mounted component: a redraw goes on counting, while a remount
  // starts again from 0 and shows r1.
  int& renders = hooks.use_ref(0);
  ++renders;
  // Null when the route state holds no int; the label then has no n part.
  std::shared_ptr<const int> number = hooks.use_route_state<int>();
  return label(name + " r" + std::to_string(renders) + (number ? " n" + std::to_string(*number) : ""));
}

// `out` must point to a handle that outlives the tree, since each render of Shell writes through
// it. The tests declare the handle before the terminal for that reason.
struct LayoutProps {
  RouterHandle* out;
};

// The layout around the pages. It hands its router out to the test, which can then navigate from
// outside the tree, and leaves the place of the page to the outlet.
Element Shell(Hooks& hooks, LayoutProps props) {
  *props.out = hooks.use_router();
  return outlet();
}

// The path serves both as the route to match and as the name the page shows. The lambda holds its
// own copy because it is called after this function has returned.
Route page_route(std::string path) {
  return Route{path, [path] { return component<Page>(path); }};
}

TEST(Router, ShowsTheMatchingPageThroughTheOutletAndRemountsItPerEntry) {
  RouterHandle router;
  HeadlessTerminal term(
      [&] {
        return ui::router(RouterProps{
            .routes = Route{"/", [&] { return component<Shell>(LayoutProps{&router}); },
                            routes(page_route("/home"), page_route("/list"))},
            .initial_path = "/home",
        });
      },
      20, 1);
  EXPECT_EQ(term.lines()[0], "/home r1");
  // A draw without a move keeps the page mounted, so its count goes on to 2.
  term.draw();
  EXPECT_EQ(term.lines()[0], "/home r2");

  router.push_with_state("/list", 7);
  term.settle();
  EXPECT_EQ(term.lines()[0], "/list r1 n7");
  router.push("/list");  // the same page again: a new visit, the route state carried on
  term.settle();
  EXPECT_EQ(term.lines()[0], "/list r1 n7");
  // The entries are /home, /list and /list, so two moves back reach /home before the tree settles
  // once. The page is mounted anew there, hence r1 and not r3, and its entry has no int to show.
  router.back();
  router.back();
  term.settle();
  EXPECT_EQ(term.lines()[0], "/home r1");
  // No route matches this path, so the outlet draws nothing and the row is blank.
  router.push("/nowhere");
  term.settle();
  EXPECT_EQ(term.lines()[0], "");
}

TEST(Router, EveryMoveMarksTheTreeChangedEvenWhenItCannotMove) {
  RouterHandle router;
  HeadlessTerminal term(
      [&] {
        return ui::router(RouterProps{.routes = Route{"/", [&] { return component<Shell>(LayoutProps{&router}); },
                                                      routes(page_route("/home"))},
                                      .initial_path = "/home"});
      },
      20, 1);
  // Takes the mark left by the first render, so that the next check answers for back() alone.
  term.tree().take_changed();
  router.back();
  EXPECT_TRUE(term.tree().take_changed());
  router.forward();
  EXPECT_TRUE(term.tree().take_changed());
  EXPECT_EQ(router.current_path(), "/home");
}

}  // namespace
}  // namespace scrivly::ui
