// Rule evaluation on page sizes met in practice: a large table of contents, a long chapter, a
// large JSON answer. Each case runs in a child process so that its peak memory is its own.
// The list cases with per-item rules stand beside the same extraction made directly with the
// same libraries (parse, select, read), the floor the rule path is measured against; the JSON
// answer is also read by Node's JSON.parse with a map over the list, in a node child process.
//
//   bench_rules [repeats]     (default 7)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/css/selector.h"
#include "platform/html/document.h"
#include "platform/html/text.h"
#include "platform/json/json.h"
#include "platform/jsonpath/jsonpath.h"
#include "ruvesta/analyzer/analyzer_manager.h"
#include "support/child_process.h"

namespace {

namespace bench = scrivly::bench;
using scrivly::ruvesta::AnalyzerManager;

std::string chapter_title(int i) { return "第" + std::to_string(i + 1) + "章 山河远阔人间烟火"; }

// About 2 MB: 10,000 chapter links inside list items, with the page chrome around them.
std::string toc_page() {
  std::string page = "<!DOCTYPE html><html><head><meta charset=utf-8><title>目录</title></head><body>"
                     "<div class=\"header\"><a href=\"/\">首页</a></div><div class=\"listmain\"><dl>";
  for (int i = 0; i < 10000; ++i) {
    const std::string n = std::to_string(i);
    page += "<dd class=\"chapter-item\" data-index=\"" + n + "\"><a href=\"/book/31415/chapter-" + n +
            ".html\" title=\"" + chapter_title(i) + "\">" +
            chapter_title(i) + "</a><span class=\"meta\">字数 3000</span></dd>\n";
  }
  page += "</dl></div><div class=\"footer\">footer</div></body></html>";
  return page;
}

// About 300 KB of paragraphs with inline markup and entities.
std::string chapter_page() {
  std::string page = "<html><head><title>第一章</title></head><body><div class=\"bookname\"><h1>第一章</h1></div>"
                     "<div id=\"content\">";
  while (page.size() < 300 * 1024) {
    page += "<p>&nbsp;&nbsp;&nbsp;&nbsp;天色渐暗，远处的山峦在暮色中显得格外<b>沉静</b>，他站在桥头"
            "望着河水 &amp; 灯火，想起了很多年前的那个夜晚。<!-- ad --></p><br/>\n";
  }
  page += "</div></body></html>";
  return page;
}

// About 5 MB: an array of 10,000 book records.
std::string json_answer() {
  std::string text = "{\"code\":0,\"data\":{\"total\":10000,\"list\":[";
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) text += ',';
    const std::string n = std::to_string(i);
    text += "{\"id\":" + n + ",\"name\":\"书名" + n + "\",\"author\":\"作者" + n +
            "\",\"cover\":\"https://img.example.com/covers/" + n + ".jpg\",\"intro\":\"";
    for (int k = 0; k < 9; ++k) text += "这是一段很长的简介文字，";
    text += "\",\"tags\":[\"玄幻\",\"连载\"],\"words\":1234567,\"score\":9.5,\"url\":\"/book/" + n + "\"}";
  }
  text += "]}}";
  return text;
}

struct Case {
  std::string name;
  std::function<std::string()> make_input;
  // Runs one evaluation; returns the number of items, or of bytes for one text (printed as "result").
  std::function<std::size_t(AnalyzerManager&, const std::string&)> evaluate;
  // The same extraction made directly, timed beside it in the same process; may be empty.
  std::function<std::size_t(const std::string&)> direct = {};
  // The processor time of the same work in node, run beside each repeat; may be empty.
  std::function<double()> node = {};
};

std::size_t list_with_items(AnalyzerManager& m, const std::string& page, const std::string& list_rule,
                            const std::string& name_rule, const std::string& url_rule) {
  auto items = m.get_item_list(list_rule, page);
  if (!items) {
    std::fprintf(stderr, "list rule failed: %s\n", items.error().debug().c_str());
    std::exit(1);
  }
  std::size_t filled = 0;
  for (const scrivly::ruvesta::ListItem& item : *items) {
    auto name = m.get_string(name_rule, scrivly::ruvesta::ContentView(item));
    auto url = m.get_string(url_rule, scrivly::ruvesta::ContentView(item));
    if (name && url && !name->empty() && !url->empty()) ++filled;
  }
  return filled;
}

// The table of contents read directly: each item's first link, its text and its href.
std::size_t toc_direct(const std::string& page) {
  const auto document = scrivly::html::Document::parse(page);
  const auto selector = scrivly::css::compile(".listmain dd").value();
  std::size_t filled = 0;
  for (const scrivly::html::Node item : scrivly::css::select(document.document_node(), selector)) {
    for (std::uint32_t i = item.index() + 1; i < item.subtree_end(); ++i) {
      const scrivly::html::Node link = document.node(i);
      if (!link.is_element() || link.name() != "a") continue;
      const std::string name = scrivly::html::text_content(link);
      const std::string url(link.attr("href").value_or(""));
      if (!name.empty() && !url.empty()) ++filled;
      break;
    }
  }
  return filled;
}

// The JSON answer read directly: each record's name and url.
std::size_t json_direct(const std::string& text) {
  const auto value = scrivly::json::parse_value(text).value();
  const auto path = scrivly::jsonpath::JsonPath::parse("$.data.list").value();
  std::size_t filled = 0;
  for (const nlohmann::json* list : path.select(value)) {
    for (const nlohmann::json& record : *list) {
      const std::string name = record.at("name").get<std::string>();
      const std::string url = record.at("url").get<std::string>();
      if (!name.empty() && !url.empty()) ++filled;
    }
  }
  return filled;
}

// The JSON answer in a file for node, removed with this object.
class NodeInput {
 public:
  explicit NodeInput(const std::string& text)
      : file_(std::filesystem::temp_directory_path() / ("bench-rules-" + std::to_string(getpid()) + ".json")) {
    std::ofstream(file_, std::ios::binary) << text;
  }
  ~NodeInput() { std::filesystem::remove(file_); }
  NodeInput(const NodeInput&) = delete;
  NodeInput& operator=(const NodeInput&) = delete;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// The processor time of JSON.parse over the whole text and a map to each record's name and url,
// in a node child process: the median of five runs after one warm-up; negative when node does
// not run.
double node_json_cpu_ms(const std::filesystem::path& file) {
  const std::string script =
      "const t=require('fs').readFileSync(process.argv[1],'utf8');const ms=[];"
      "for(let i=0;i<6;i++){const s=process.cpuUsage();"
      "const r=JSON.parse(t).data.list.map(x=>[x.name,x.url]);let f=0;for(const [a,b] of r)if(a&&b)f++;"
      "const e=process.cpuUsage(s);if(i>0)ms.push((e.user+e.system)/1000);"
      "if(f!==r.length)process.exit(1);}ms.sort((a,b)=>a-b);console.log(ms[2])";
  const std::string command = "node -e \"" + script + "\" '" + file.string() + "'";
  double ms = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf", &ms) != 1) ms = -1;
    if (pclose(pipe) != 0) ms = -1;
  }
  return ms;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <class F>
double milliseconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of one run: on a shared machine it moves less with the load than the
// time on the clock.
template <class F>
double cpu_milliseconds(F&& f) {
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  f();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// Mean of the repeats, and the median and best of their processor times. With a direct
// extraction or a node run, those runs alternate with the rule's so that all meet the same load
// of the machine; the ratios are of the medians.
void run_case(const Case& c, int repeats) {
  const bench::ChildRun run = bench::run_in_child([&] {
    const std::string input = c.make_input();
    AnalyzerManager manager = AnalyzerManager::create().value();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::size_t items = c.evaluate(manager, input);  // warm-up
    if (c.direct) c.direct(input);
    double total = 0;
    std::vector<double> cpu, direct_cpu, node_cpu;
    for (int i = 0; i < repeats; ++i) {
      double one = 0;
      total += milliseconds([&] { one = cpu_milliseconds([&] { items = c.evaluate(manager, input); }); });
      cpu.push_back(one);
      if (c.direct) direct_cpu.push_back(cpu_milliseconds([&] { c.direct(input); }));
      if (c.node) {
        if (const double ms = c.node(); ms > 0) node_cpu.push_back(ms);
      }
    }
    const double cpu_median = median(cpu);
    std::printf("%-44s input %6.2f MB  result %6zu  %8.2f ms/eval  cpu median %7.2f (best %7.2f)", c.name.c_str(),
                input.size() / 1e6, items, total / repeats, cpu_median, *std::min_element(cpu.begin(), cpu.end()));
    if (!direct_cpu.empty()) {
      std::printf("  direct cpu median %7.2f ms  ratio %4.2f", median(direct_cpu), cpu_median / median(direct_cpu));
    }
    if (!node_cpu.empty()) {
      std::printf("  node cpu median %7.2f ms  ratio %4.2f", median(node_cpu), cpu_median / median(node_cpu));
    }
    // The peak of this process alone: node's children would count in the one the parent sees.
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("  rss before eval %6.1f MB  peak %6.1f MB", bench::max_rss_kib(before) / 1024.0,
                bench::max_rss_kib(after) / 1024.0);
  });
  std::printf("%s\n", run.ok ? "" : "  (FAILED)");
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const NodeInput node_input(json_answer());
  std::printf("rule evaluation, %d repeats per case after one warm-up\n", repeats);
  const std::vector<Case> cases = {
      {"toc 10k links: default list rule",
       toc_page,
       [](AnalyzerManager& m, const std::string& page) { return m.get_string_list("class.listmain@tag.dd", page)->size(); }},
      {"toc 10k links: default list + name/url rules",
       toc_page,
       [](AnalyzerManager& m, const std::string& page) {
         return list_with_items(m, page, "class.listmain@tag.dd", "tag.a@text", "tag.a@href");
       },
       toc_direct},
      {"toc 10k links: @css: list rule",
       toc_page,
       [](AnalyzerManager& m, const std::string& page) { return m.get_string_list("@css:.listmain dd", page)->size(); }},
      {"toc 10k links: @css: list + name/url rules",
       toc_page,
       [](AnalyzerManager& m, const std::string& page) {
         return list_with_items(m, page, "@css:.listmain dd", "@css:a@text", "@css:a@href");
       },
       toc_direct},
      {"chapter 300 KB: html keyword",
       chapter_page,
       [](AnalyzerManager& m, const std::string& page) { return m.get_string("id.content@html", page)->size(); }},
      {"json 5 MB: JSONPath list rule",
       json_answer,
       [](AnalyzerManager& m, const std::string& text) { return m.get_string_list("$.data.list", text)->size(); }},
      {"json 5 MB: JSONPath list + name/url rules",
       json_answer,
       [](AnalyzerManager& m, const std::string& text) {
         return list_with_items(m, text, "$.data.list", "$.name", "$.url");
       },
       json_direct,
       [&node_input] { return node_json_cpu_ms(node_input.file()); }},
  };
  for (const Case& c : cases) run_case(c, repeats);
  return 0;
}
