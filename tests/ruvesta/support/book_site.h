#pragma once
// A small novel site on loopback for the engine's tests, and book sources written for it.
//
//   /                         home page with two categories (links carry a {{page}} template)
//   /search?q=&p=&n=          HTML search results echoing the query
//   /api/search?q=            JSON search results; the third entry has no name
//   /category/<name>/<page>   HTML book list of a category
//   /book/1                   details with a table-of-contents link
//   /book/2                   details whose chapters stand on the page itself
//   /book/1/toc               table of contents
//   /chapter/1                a one-page chapter
//   /chapter/paged/<n>        page n of a paged chapter; every page says the last number is 4
//   /chapter/endless/<n>      page n of a chapter whose last number is the largest there is
//   /chapter/marked?last=     a chapter page whose last number reads as the given text
//   /redirect, /to-file       redirects to /book/1 and to a local file
//   /slow, /stall, /huge      an answer after 1.5 s, a body that stops for 10 s, a body over 32 MiB
//   /login, /whoami           sets a cookie, shows the cookie sent back
//   /headers                  shows the request headers
// Every request's path (with its query) is logged in arrival order.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scrivly::ruvesta::testing {

class BookSite {
 public:
  BookSite() {
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::string target = req.path;
      if (!req.params.empty()) {
        target += '?';
        bool first = true;
        for (const auto& [key, value] : req.params) {
          if (!first) target += '&';
          first = false;
          target += key + "=" + value;
        }
      }
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(target));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    html("/", [](const httplib::Request&) {
      return std::string("<html><body><ul>"
                         "<li class=\"cat\"><a href=\"/category/xuanhuan/{{page}}\">玄幻</a></li>"
                         "<li class=\"cat\"><a href=\"/category/dushi/{{page}}\">都市</a></li>"
                         "</ul></body></html>");
    });
    html("/search", [](const httplib::Request& req) {
      const std::string q = req.get_param_value("q");
      std::string page = "<html><body>";
      for (int i = 1; i <= 2; ++i) {
        const std::string n = std::to_string(i);
        page += "<div class=\"book\"><a class=\"title\" href=\"/book/" + n + "\">" + q + " " + n +
                "</a><span class=\"author\">作者" + n + "</span><span class=\"page\">" + req.get_param_value("p") +
                "/" + req.get_param_value("n") + "</span></div>";
      }
      return page + "</body></html>";
    });
    server_.Get("/api/search", [](const httplib::Request& req, httplib::Response& res) {
      const std::string q = req.get_param_value("q");
      res.set_content(R"({"data": [{"name": ")" + q + R"( A", "author": "甲", "url": "/book/1"},)"
                      R"({"name": "B", "author": "乙", "url": "/book/2"},)"
                      R"({"author": "丙", "url": "/book/3"},)"
                      R"({"name": "D", "author": "丁", "url": "/book/4"}]})",
                      "application/json");
    });
    server_.Get(R"(/category/(\w+)/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<html><body><div class=\"item\"><a href=\"/book/1\">" + req.matches[1].str() + " 第" +
                          req.matches[2].str() + "页</a><em>某人</em></div></body></html>",
                      "text/html");
    });
    html("/book/1", [](const httplib::Request&) {
      return std::string(
          "<html><body><h1>斗罗大陆</h1><p class=\"author\">唐家三少</p><img class=\"cover\" src=\"/cover/1.jpg\">"
          "<p class=\"intro\">一个少年的故事</p><p class=\"kind\">玄幻</p><p class=\"last\">第三章 结局</p>"
          "<a class=\"toc\" href=\"/book/1/toc\">目录</a><p class=\"words\">300万字</p></body></html>");
    });
    html("/book/2", [](const httplib::Request&) {
      return std::string(
          "<html><body><h1>短篇</h1><p class=\"author\">某人</p><a class=\"toc\" href=\"list.html\">目录</a>"
          "<ul><li><a href=\"/chapter/1\">唯一一章</a></li></ul></body></html>");
    });
    html("/book/1/toc", [](const httplib::Request&) {
      std::string page = "<html><body><ul class=\"toc\">";
      for (int i = 1; i <= 3; ++i) {
        page += "<li><a href=\"/chapter/" + std::to_string(i) + "\">第" + std::to_string(i) + "章</a></li>";
      }
      return page + "</ul></body></html>";
    });
    html("/chapter/1", [](const httplib::Request&) {
      return std::string("<html><body><div id=\"content\">第一章的正文。</div></body></html>");
    });
    server_.Get(R"(/chapter/paged/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<html><body><div id=\"content\">第" + req.matches[1].str() +
                          "页</div><span class=\"last\">4</span></body></html>",
                      "text/html");
    });
    server_.Get(R"(/chapter/endless/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<div id=\"content\">" + req.matches[1].str() +
                          "</div><span class=\"last\">18446744073709551615</span>",
                      "text/html");
    });
    server_.Get("/chapter/marked", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<div id=\"content\">正文</div><span class=\"last\">" + req.get_param_value("last") + "</span>",
                      "text/html");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/book/1"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      pause(std::chrono::milliseconds(1500));
      res.set_content("<p>late</p>", "text/html");
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/html", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("<p>", 3);
        pause(std::chrono::seconds(10));
        sink.done();
        return true;
      });
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string((std::size_t{32} << 20) + 1, 'x'), "text/html");
    });
    server_.Get("/login", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=abc123; Path=/");
      res.set_content("<p>ok</p>", "text/html");
    });
    server_.Get("/whoami", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("<p id=\"cookie\">" + req.get_header_value("Cookie") + "</p>", "text/html");
    });
    server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
      std::string page = "<ul>";
      for (const auto& [name, value] : req.headers) page += "<li>" + name + "=" + value + "</li>";
      res.set_content(page + "</ul>", "text/html");
    });
    server_.set_keep_alive_max_count(1);  // so stop() does not wait for idle connections
    server_.set_tcp_nodelay(true);        // otherwise every small answer waits for a delayed ACK
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~BookSite() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base_url() + path; }

  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  void clear_requests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
  }

 private:
  template <class Page>
  void html(const std::string& path, Page page) {
    server_.Get(path, [page](const httplib::Request& req, httplib::Response& res) {
      res.set_content(page(req), "text/html; charset=utf-8");
    });
  }

  // Sleeps up to `length`, less when the site is being stopped.
  void pause(std::chrono::milliseconds length) const {
    const auto until = std::chrono::steady_clock::now() + length;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace scrivly::ruvesta::testing
