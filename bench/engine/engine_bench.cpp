// Book-source operations against a site on loopback: a table of contents of 10,000 chapters and
// a chapter spread over 20 pages. For each operation the time of its requests alone is measured
// too (the same pages fetched and decoded without rules), so the engine's own share is the
// difference. Peak memory is that of a child process running the operation once; the peak of a
// child that only fetches the pages is given beside it (both include the in-process site).
//
//   bench_engine [repeats]     (default 5)

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/task.h"
#include "support/loopback_server.h"
#include "support/child_process.h"
#include "ruvesta/parser/book_source_parser.h"

namespace {

using namespace scrivly;
using namespace scrivly::ruvesta;
using Clock = std::chrono::steady_clock;

constexpr int kChapters = 10000;
constexpr int kContentPages = 20;

std::string chapter_title(int i) { return "第" + std::to_string(i + 1) + "章 山河远阔人间烟火"; }

// About 2 MB.
std::string toc_page() {
  std::string page = "<!DOCTYPE html><html><head><meta charset=utf-8><title>目录</title></head><body>"
                     "<div class=\"header\"><a href=\"/\">首页</a></div><div class=\"listmain\"><dl>";
  for (int i = 0; i < kChapters; ++i) {
    const std::string n = std::to_string(i);
    page += "<dd class=\"chapter-item\"><a href=\"/book/31415/chapter-" + n + ".html\" title=\"" + chapter_title(i) +
            "\">" + chapter_title(i) + "</a><span class=\"meta\">字数 3000</span></dd>\n";
  }
  return page + "</dl></div><div class=\"footer\">footer</div></body></html>";
}

// About 20 KB of text per page; every page names the last page number.
std::string content_page(const std::string& number) {
  std::string page = "<html><body><h1>第一章 (" + number + ")</h1><div id=\"content\">";
  while (page.size() < 20 * 1024) {
    page += "<p>天色渐暗，远处的山峦在暮色中显得格外<b>沉静</b>，他站在桥头望着河水与灯火。</p>\n";
  }
  return page + "</div><span class=\"last\">" + std::to_string(kContentPages) + "</span></body></html>";
}

class Site {
 public:
  Site() : toc_(toc_page()) {
    http_.server().Get("/toc", [this](const httplib::Request&, httplib::Response& res) { res.set_content(toc_, "text/html"); });
    http_.server().Get(R"(/chapter/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(content_page(req.matches[1].str()), "text/html");
    });
    http_.start();
  }
  std::string base_url() const { return http_.base_url(); }

 private:
  std::string toc_;
  bench::LoopbackServer http_;
};

BookSource bench_source(const std::string& base_url) {
  BookSource source;
  source.book_source_name = "bench";
  source.book_source_url = base_url;
  source.rule_toc = RuleToc{"@css:.listmain dd", "@css:a@text", "@css:a@href"};
  source.rule_content = RuleContentMore{"@css:#content@text", "/chapter/{{index}}", 2, "@css:.last@text"};
  return source;
}

// Fetches and decodes the pages one after the other, as an operation does.
std::size_t fetch_only(const BookSourceParser& parser, const std::vector<std::string>& urls) {
  auto body = [](const HttpClient& client, std::vector<std::string> urls) -> rt::Awaitable<std::size_t> {
    std::size_t bytes = 0;
    for (const std::string& url : urls) {
      auto request = client.get(url);
      auto response = co_await std::move(request);
      if (!response) {
        std::fprintf(stderr, "fetch failed: %s\n", response.error().display().c_str());
        std::exit(1);
      }
      bytes += response->text().size();
    }
    co_return bytes;
  };
  return rt::block_on(body(parser.http_client(), urls));
}

struct Case {
  std::string name;
  std::vector<std::string> urls;  // the pages the operation fetches
  // Runs the operation once; gives the number of chapters, or of bytes of text.
  std::function<std::size_t(BookSourceParser&)> operation;
};

template <class F>
double mean_ms(int repeats, F&& f) {
  const auto start = Clock::now();
  for (int i = 0; i < repeats; ++i) f();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

// Times: repeated runs after a warm-up. Memory: one run in a fresh process, beside one that only
// fetches the same pages, so that the site and the runtime are counted apart.
void run_case(const Case& c, int repeats) {
  const bench::ChildRun timing = bench::run_in_child([&] {
    Site site;
    BookSourceParser parser = BookSourceParser::create(bench_source(site.base_url())).value();
    std::size_t result = c.operation(parser);  // warm-up, also of the connection cache
    fetch_only(parser, c.urls);
    const double operation_ms = mean_ms(repeats, [&] { result = c.operation(parser); });
    const double fetch_ms = mean_ms(repeats, [&] { fetch_only(parser, c.urls); });
    std::printf("%-28s result %7zu  %8.2f ms/op  fetch %6.2f ms  beyond fetch %8.2f ms", c.name.c_str(), result,
                operation_ms, fetch_ms, operation_ms - fetch_ms);
  });
  const bench::ChildRun one_operation = bench::run_in_child([&] {
    Site site;
    BookSourceParser parser = BookSourceParser::create(bench_source(site.base_url())).value();
    c.operation(parser);
  });
  const bench::ChildRun fetch_alone = bench::run_in_child([&] {
    Site site;
    BookSourceParser parser = BookSourceParser::create(bench_source(site.base_url())).value();
    fetch_only(parser, c.urls);
  });
  if (!timing.ok || !one_operation.ok || !fetch_alone.ok) {
    std::printf("  (FAILED)\n");
    return;
  }
  std::printf("  peak %6.1f MB (fetch alone %5.1f MB)\n", one_operation.peak_mb, fetch_alone.peak_mb);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("book-source operations over loopback, %d repeats per case after one warm-up\n", repeats);
  std::vector<std::string> pages;
  for (int i = 1; i <= kContentPages; ++i) pages.push_back("/chapter/" + std::to_string(i));
  const std::vector<Case> cases = {
      {"get_chapters: 10,000 chapters",
       {"/toc"},
       [](BookSourceParser& parser) {
         BookInfo info;
         info.toc_url = "/toc";
         auto chapters = rt::block_on(parser.get_chapters(info));
         if (!chapters || chapters->size() != kChapters) std::exit(1);
         return chapters->size();
       }},
      {"get_content: 20 pages",
       pages,
       [](BookSourceParser& parser) {
         auto text = rt::block_on(parser.get_content("/chapter/1"));
         if (!text) std::exit(1);
         return text->size();
       }},
  };
  for (const Case& c : cases) run_case(c, repeats);
  return 0;
}
