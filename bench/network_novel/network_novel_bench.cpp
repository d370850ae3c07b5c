// From Enter on a book to its first chapter shown, against a site on loopback whose table of
// contents holds 10,000 chapters: the book page, the table of contents and the first chapter as
// the detail and reading pages load them, each beside the time of its request alone (the same
// page fetched and decoded without rules), so the rest is the novel's own work, on the clock and in
// processor time (medians of interleaved repeats). Then the frame
// time of the reading page's chapter list over the 10,000 chapters, moving one row per frame.
//
//   bench_network_novel [repeats]     (default 7)

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app_base/states/app_states.h"
#include "cache/book_source_cache.h"
#include "cache/history.h"
#include "cache/tts_config.h"
#include "novel/network_novel.h"
#include "pages/read_novel/network_read_novel.h"
#include "platform/json/json.h"
#include "platform/runtime/task.h"
#include "support/loopback_server.h"
#include "platform/ui/headless.h"
#include "platform/ui/router.h"

namespace {

using namespace scrivly;
using Clock = std::chrono::steady_clock;

constexpr int kChapters = 10000;

std::string toc_page() {
  std::string page = "<html><body><ul class=\"toc\">";
  for (int i = 0; i < kChapters; ++i) {
    const std::string n = std::to_string(i);
    page += "<li><a href=\"/chapter/" + n + "\">第" + std::to_string(i + 1) + "章 山河远阔人间烟火</a></li>\n";
  }
  return page + "</ul></body></html>";
}

std::string chapter_page() {
  std::string page = "<html><body><div id=\"content\">";
  while (page.size() < 20 * 1024) page += "<p>天色渐暗，远处的山峦在暮色中显得格外沉静，他站在桥头望着河水与灯火。</p>\n";
  return page + "</div></body></html>";
}

class Site {
 public:
  Site() : toc_(toc_page()), chapter_(chapter_page()) {
    http_.server().Get("/book/1", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body><h1>长篇</h1><p class=\"author\">某人</p><a class=\"toc\" href=\"/toc\">目录</a>"
                      "</body></html>",
                      "text/html");
    });
    http_.server().Get("/toc", [this](const httplib::Request&, httplib::Response& res) { res.set_content(toc_, "text/html"); });
    http_.server().Get(R"(/chapter/(\d+))", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(chapter_, "text/html");
    });
    http_.start();
  }
  std::string base_url() const { return http_.base_url(); }

 private:
  std::string toc_;
  std::string chapter_;
  bench::LoopbackServer http_;
};

ruvesta::BookSource bench_source(const std::string& base_url) {
  auto source = json::from_text<ruvesta::BookSource>(R"({
    "bookSourceGroup": "bench", "bookSourceName": "bench", "bookSourceUrl": ")" + base_url + R"(",
    "lastUpdateTime": 0, "searchUrl": "/search?q={{key}}",
    "ruleBookInfo": {"name": "@css:h1@text", "author": "@css:.author@text", "coverUrl": "", "intro": "",
                     "kind": "", "lastChapter": "", "tocUrl": "@css:a.toc@href", "wordCount": ""},
    "ruleToc": {"chapterList": "@css:li", "chapterName": "@css:a@text", "chapterUrl": "@css:a@href"},
    "ruleSearch": {"bookList": "@css:div", "bookUrl": "@css:a@href", "name": "", "author": "", "coverUrl": "",
                   "intro": "", "kind": "", "lastChapter": "", "tocUrl": "", "wordCount": ""},
    "ruleContent": {"content": "@css:#content@text"}})");
  if (!source) {
    std::fprintf(stderr, "source: %s\n", source.error().display().c_str());
    std::exit(1);
  }
  return std::move(source).value();
}

template <class T>
T run(rt::Awaitable<T> operation) {
  return rt::block_on(std::move(operation));
}

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Processor time of the whole process (the runtime's workers and the site's threads with it).
double process_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The time on the clock and the processor time of one piece of work.
struct Times {
  double wall_ms = 0;
  double cpu_ms = 0;
};

template <class F>
Times measure(F&& work) {
  const auto start = Clock::now();
  const double cpu_start = process_cpu_ms();
  work();
  return Times{ms_since(start), process_cpu_ms() - cpu_start};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The request alone: the page fetched and decoded as text.
Times fetch_times(const NetworkNovel& novel, const std::string& url) {
  auto fetch = [](SharedParser parser, std::string url) -> rt::Awaitable<std::size_t> {
    auto engine = co_await parser->lock();
    auto response = co_await engine->http_client().get(std::move(url));
    co_return response ? response->text().size() : 0;
  };
  std::size_t size = 0;
  const Times times = measure([&] { size = run(fetch(novel.parser, url)); });
  if (size == 0) {
    std::fprintf(stderr, "fetch of %s failed\n", url.c_str());
    std::exit(1);
  }
  return times;
}

template <class T>
void check(const AppResult<T>& result, const char* what) {
  if (!result) {
    std::fprintf(stderr, "%s: %s\n", what, result.error().display().c_str());
    std::exit(1);
  }
}

struct PageProps {
  ui::RouteState novel;  // a NetworkNovel, shared: the root is made again at every frame
};

// The reading page of `novel` with the application's states around it.
ui::Element ReadingPage(ui::Hooks& hooks, PageProps props) {
  const AppStates states = use_app_states(hooks);
  ui::Route root{"/", [] { return ui::outlet(); },
                 ui::routes(ui::Route{"/network-novel", [] { return ui::component<ReadNetworkNovel>(); }})};
  return provide_app_states(states, ui::router({.routes = std::move(root),
                                                .initial_path = "/network-novel",
                                                .initial_state = props.novel}));
}

// One step's times over the repeats, each beside the time of its request alone, fetched right
// after it; the rest ("own") is the novel's work. Medians of the repeats.
struct StepTimes {
  std::vector<double> wall, fetch_wall, own_wall, own_cpu;

  void add(const Times& step, const Times& fetch) {
    wall.push_back(step.wall_ms);
    fetch_wall.push_back(fetch.wall_ms);
    own_wall.push_back(step.wall_ms - fetch.wall_ms);
    own_cpu.push_back(step.cpu_ms - fetch.cpu_ms);
  }
  void print(const char* name) const {
    std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f\n", name, median(wall), median(fetch_wall), median(own_wall),
                median(own_cpu));
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  Site site;
  StepTimes info, toc, content;
  std::optional<NetworkNovel> last;
  for (int r = 0; r < repeats; ++r) {
    auto parser = ruvesta::BookSourceParser::create(bench_source(site.base_url()));
    if (!parser) return 1;
    NetworkNovel novel = NetworkNovel::create({.book_url = "/book/1", .info = {}}, std::move(parser).value());
    const Times info_step = measure([&] { check(run(novel.load_book_info()), "book page"); });
    info.add(info_step, fetch_times(novel, "/book/1"));
    const Times toc_step = measure([&] { check(run(novel.load_chapters()), "table of contents"); });
    toc.add(toc_step, fetch_times(novel, "/toc"));
    const Times content_step = measure([&] { check(run(novel.load_chapter_content()), "first chapter"); });
    content.add(content_step, fetch_times(novel, "/chapter/0"));
    if (novel.chapters->size() != kChapters) return 1;
    last = std::move(novel);
  }
  std::printf("Enter on a book to its first chapter, %d chapters (medians of %d)\n", kChapters, repeats);
  std::printf("  %-22s %9s %9s %9s %9s\n", "", "total ms", "fetch ms", "own ms", "own cpu");
  info.print("book page");
  toc.print("table of contents");
  content.print("first chapter text");

  // The chapter list: its table of contents is kept, so the page only fetches the chapter text.
  ui::HeadlessTerminal term(
      [novel = ui::RouteState::make<NetworkNovel>(*last)] { return ui::component<ReadingPage>({.novel = novel}); }, 120,
      40);
  if (!term.run_until([&] { return term.text().find("天色渐暗") != std::string::npos; })) {
    std::fprintf(stderr, "the reading page showed no text:\n%s\n", term.text().c_str());
    return 1;
  }
  constexpr int kFrames = 2000;
  const auto start = Clock::now();
  for (int i = 0; i < kFrames; ++i) term.press_char(U'j');
  const double per_frame = ms_since(start) / kFrames;
  std::printf("chapter list of %d chapters at 120x40: %.4f ms per key press and frame (goal < 1 ms)\n", kChapters,
              per_frame);
  return 0;
}
