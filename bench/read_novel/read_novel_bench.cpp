// Frames of the reading page at 200x60 with a long chapter (about 2 MB, 40,000 lines) and 5,000
// more chapters: a key in the chapter list beside the text; then, in reading mode, steady frames
// (nothing changed) and frames after a scrolling key. Wrapping is done once per text and width,
// so a reading frame costs the same whatever the chapter's length.
//
// An argument sets the number of frames of each kind (2000 by default).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "pages/read_novel/local_read_novel.h"
#include "platform/ui/headless.h"

namespace {

namespace fs = std::filesystem;
using namespace scrivly;
using Clock = std::chrono::steady_clock;

fs::path write_novel(const fs::path& folder) {
  const fs::path file = folder / "长篇.txt";
  std::ofstream out(file, std::ios::binary);
  out << "第1章 很长的一章\n";
  const std::string row = "他抬头望向远方的群山，心中默念 the old words 一遍又一遍，风从 valley 里吹来。\n";
  for (int i = 0; i < 40000; ++i) out << row;
  // 5,000 short chapters after it, for the chapter list.
  for (int i = 2; i <= 5001; ++i) out << "第" << i << "章 风起云涌\n" << row;
  return file;
}

struct ShellProps {
  std::string path;
};

ui::Element Shell(ui::Hooks& hooks, ShellProps props) {
  AppStates states{.theme = hooks.use_state_with([] { return default_theme(); }),
                   .history = hooks.use_state(std::optional<History>{}),
                   .book_sources = hooks.use_state(std::optional<BookSourceCache>{}),
                   .tts_config = hooks.use_state(TTSConfig{}),
                   .tts_engine = hooks.use_state(TtsEngineSlot{}),
                   .is_editing = hooks.use_state(false)};
  ui::Element pages = ui::router({.routes = ui::Route{"/local-novel", [] { return ui::component<ReadLocalNovel>(); }},
                                  .initial_path = "/local-novel",
                                  .initial_state = ui::RouteState::make(props.path)});
  return provide_app_states(states, std::move(pages));
}

template <class F>
double mean_microseconds(int frames, F&& frame) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) frame(i);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  std::string pattern = (fs::temp_directory_path() / "scrivly-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path home = pattern;
  setenv("HOME", home.c_str(), 1);
  const fs::path novel = write_novel(home);
  {
    ui::HeadlessTerminal term([path = novel.string()] { return ui::component<Shell>({.path = path}); }, 200, 60);
    if (!term.run_until([&] { return term.text().find("他抬头") != std::string::npos; }, std::chrono::seconds(30))) {
      std::fprintf(stderr, "the chapter did not load\n");
      return 1;
    }
    std::printf("chapter mode, a key in the list:  %.1f us\n", mean_microseconds(frames, [&](int i) {
      term.press_char(i % 2 ? U'k' : U'j');
    }));
    const auto first = Clock::now();
    term.press(term::KeyCode::Named(term::KeyCode::Kind::Tab));  // wraps the chapter at 198 columns
    std::printf("Tab to reading mode (wrapping):  %.1f ms\n",
                std::chrono::duration<double, std::milli>(Clock::now() - first).count());
    const std::vector<std::string> rows = term.lines();
    std::printf("bar: %s\n", rows[rows.size() - 2].c_str());
    std::printf("steady frame:                    %.1f us\n", mean_microseconds(frames, [&](int) { term.draw(); }));
    std::printf("frame after a key (j or k):      %.1f us\n", mean_microseconds(frames, [&](int i) {
      term.press_char(i % 2 ? U'k' : U'j');
    }));
    std::printf("frame after PageDown or Home:    %.1f us\n", mean_microseconds(frames, [&](int i) {
      term.press(term::KeyCode::Named(i % 50 == 49 ? term::KeyCode::Kind::Home : term::KeyCode::Kind::PageDown));
    }));
  }
  fs::remove_all(home);
  return 0;
}
