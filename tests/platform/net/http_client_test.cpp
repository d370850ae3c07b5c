/*
 * Exercises the HTTP client against a real server that each test starts on loopback and stops when
 * it leaves scope. Requests go through fetch, which blocks until the asynchronous get has
 * finished, so the tests read as plain sequential code. The server's routes supply the awkward
 * cases: broken UTF-8, redirects, a large body and a late answer. Tests of refused URLs and
 * headers run without a server, because those refusals must not depend on a connection. URL
 * encoding is checked directly at the end.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "platform/net/url.h"
#include "platform/runtime/task.h"

namespace scrivly::net {
namespace {

// A site on loopback for the length of a test.
class TestSite {
 public:
  TestSite() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("你好", "text/plain"); });
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    server_.Get("/bad-utf8", [](const httplib::Request&, httplib::Response& res) { res.set_content("a\xFF" "b", "text/plain"); });
    server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
      std::string out;
      for (const char* name : {"Accept", "X-Token", "Cookie", "User-Agent", "X-Empty"}) {
        out += std::string(name) + "=" + (req.has_header(name) ? req.get_header_value(name) : "<none>") + "\n";
      }
      res.set_content(out, "text/plain");
    });
    server_.Get("/login", [](const httplib::Request&, httplib::Response& res) {
      // Path=/ makes the cookie apply to /headers too, where the tests look for it.
      res.set_header("Set-Cookie", "session=abc; Path=/");
      res.set_content("ok", "text/plain");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(3u << 20, 'x'), "text/plain"); });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.set_keep_alive_max_count(1);  // so stop() does not wait for idle connections
    // The system picks a free port, so tests running side by side do not collide. Binding before
    // the thread starts means port_ is set before url() can use it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The thread uses this object's server, and the constructor waits until it is running so that
    // a test's first request is not refused.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestSite() {
    // stop() ends the listening call, which lets join() return. Joining is required: destroying a
    // joinable std::thread terminates the program, and the server must outlive the thread that
    // uses it.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

HttpClient make_client(HttpClientConfig config = {}) {
  auto client = HttpClient::create(std::move(config));
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(client.ok());
  return std::move(client).value();
}

Result<HttpResponse, HttpError> fetch(const HttpClient& client, const std::string& url) {
  // Blocking here also keeps temporaries alive long enough, such as a client made inside the
  // call's argument list.
  return rt::block_on(client.get(url));
}

TEST(HttpClient, GetsBodyStatusAndDecodesUtf8Lossily) {
  TestSite site;
  HttpClient client = make_client();
  auto hello = fetch(client, site.url("/hello"));
  ASSERT_TRUE(hello.ok()) << hello.error().display();
  EXPECT_EQ(hello->status, 200);
  EXPECT_EQ(hello->text(), "你好");
  // The invalid byte FF becomes U+FFFD, which is EF BF BD in UTF-8, and the letters around it
  // survive.
  EXPECT_EQ(fetch(client, site.url("/bad-utf8"))->text(), "a\xEF\xBF\xBD" "b");
  auto missing = fetch(client, site.url("/missing"));
  ASSERT_TRUE(missing.ok()) << "an error status is a normal response";
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->text(), "not here");
}

TEST(HttpClient, SendsDefaultHeadersAndNoUserAgent) {
  TestSite site;
  auto text = fetch(make_client(), site.url("/headers"))->text();
  EXPECT_NE(text.find("Accept=*/*\n"), std::string::npos) << text;
  EXPECT_NE(text.find("User-Agent=<none>\n"), std::string::npos) << text;

  HttpClientConfig config;
  config.default_headers = {{"X-Token", "one"}, {"accept", "text/html"}, {"x-token", "two"}};
  text = fetch(make_client(config), site.url("/headers"))->text();
  EXPECT_NE(text.find("Accept=text/html\n"), std::string::npos) << text;
  EXPECT_NE(text.find("X-Token=two\n"), std::string::npos) << text;
}

TEST(HttpClient, CopiesShareOneCookieStore) {
  TestSite site;
  HttpClient client = make_client();
  // The copy is made before the login, so it can hold the cookie only through a store shared with
  // the first client.
  HttpClient copy = client;
  ASSERT_TRUE(fetch(client, site.url("/login")).ok());
  auto text = fetch(copy, site.url("/headers"))->text();
  EXPECT_NE(text.find("Cookie=session=abc\n"), std::string::npos) << text;
  auto other = fetch(make_client(), site.url("/headers"))->text();
  EXPECT_NE(other.find("Cookie=<none>\n"), std::string::npos) << "a separate client has its own store";
}

TEST(HttpClient, FollowsRedirectsWithinLimitsAndOnlyToHttp) {
  TestSite site;
  HttpClient client = make_client();
  auto redirected = fetch(client, site.url("/redirect"));
  ASSERT_TRUE(redirected.ok());
  EXPECT_EQ(redirected->text(), "你好");
  // The response reports the address reached after the redirect, made absolute from the relative
  // "/hello".
  EXPECT_EQ(redirected->url, site.url("/hello"));

  auto loop = fetch(client, site.url("/loop"));
  ASSERT_FALSE(loop.ok());
  EXPECT_EQ(loop.error().kind(), HttpErrorKind::Redirect);

  auto to_file = fetch(client, site.url("/to-file"));
  ASSERT_FALSE(to_file.ok()) << "a redirect cannot lead to a local file";
}

TEST(HttpClient, RefusesOtherSchemesAndRelativeUrls) {
  HttpClient client = make_client();
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "/relative/path", "", "http://"}) {
    auto outcome = fetch(client, url);
    ASSERT_FALSE(outcome.ok()) << url;
    EXPECT_EQ(outcome.error().kind(), HttpErrorKind::Url) << url;
  }
}

TEST(HttpClient, CapsTheBodyAndTimesOut) {
  TestSite site;
  HttpClientConfig capped;
  // The cap is 1 MiB and /big sends 3 MiB; the request fails instead of returning a shortened
  // body.
  capped.max_body_bytes = 1u << 20;
  auto big = fetch(make_client(capped), site.url("/big"));
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().kind(), HttpErrorKind::BodyTooLarge);

  HttpClientConfig quick;
  quick.total_timeout = std::chrono::milliseconds(200);
  auto start = std::chrono::steady_clock::now();
  auto slow = fetch(make_client(quick), site.url("/slow"));
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error().kind(), HttpErrorKind::Timeout);
  // The handler sleeps 1500 ms, so finishing under 1400 ms shows that the client gave up without
  // waiting for the answer. The clock is read before the site's destructor runs.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

TEST(HttpClient, RefusesInvalidHeaders) {
  HttpClientConfig bad_name;
  bad_name.default_headers = {{"bad name", "v"}};
  EXPECT_EQ(HttpClient::create(bad_name).error().message(), "invalid HTTP header name");
  HttpClientConfig bad_value;
  bad_value.default_headers = {{"x", "line\nbreak"}};
  EXPECT_EQ(HttpClient::create(bad_value).error().message(), "failed to parse header value");
  // Tabs and non-ASCII text are allowed in a value, unlike the line break above.
  EXPECT_TRUE(is_valid_header_value("中文\tok"));
}

TEST(Url, EncodesWhatUrlsCannotCarry) {
  // Each UTF-8 byte outside ASCII is escaped, so one Chinese character becomes three escapes. An
  // existing %20 is kept, while a '%' that starts no escape becomes %25.
  EXPECT_EQ(encode_url_text("http://h/s?q=斗 罗&p=%20"), "http://h/s?q=%E6%96%97%20%E7%BD%97&p=%20");
  EXPECT_EQ(encode_url_text("100%"), "100%25");
  // The scheme is lowered and the empty path becomes "/", but the host keeps its case.
  EXPECT_EQ(*normalize_http_url("HTTP://Example.COM"), "http://Example.COM/");
}

}  // namespace
}  // namespace scrivly::net
