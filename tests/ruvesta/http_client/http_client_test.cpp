/*
 * The HTTP client of a book source is run here against `BookSite`, a local site whose pages echo
 * headers and cookies, redirect, stall or send too much. A test adjusts a source, builds a client
 * from it and fetches a page, blocking until the coroutine ends. Bad headers and rate limits must
 * already fail in `create`, whereas an unusable address fails only in `get`. Copies of a client
 * share cookies and the token bucket, which the cookie and rate-limit tests rely on.
 */
#include "ruvesta/http_client/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cmath>
#include <limits>

#include "platform/runtime/task.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"

namespace scrivly::ruvesta {
namespace {

using std::chrono::duration;
using std::chrono::steady_clock;
using testing::BookSite;

// Builds a client that is expected to be valid. The streamed error text is evaluated only when the
// check fails, so `error()` is not called on a good result.
HttpClient make_client(const BookSource& source, const RequestLimits& limits = {}) {
  auto client = HttpClient::create(source, limits);
  EXPECT_TRUE(client.ok()) << client.error().display();
  return std::move(client).value();
}

// Runs the request to its end on the calling thread, so the tests themselves need not be
// coroutines.
EngineResult<net::HttpResponse> fetch(const HttpClient& client, const std::string& url) {
  return rt::block_on(client.get(url));
}

// A failed request is recorded as a test failure and gives an empty string, so the caller's own
// checks still run.
std::string fetch_text(const HttpClient& client, const std::string& url) {
  auto response = fetch(client, url);
  EXPECT_TRUE(response.ok()) << url << ": " << response.error().display();
  return response ? response->text() : "";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(EngineHttpClient, ResolvesAddressesAgainstTheBaseUrl) {
  BookSite site;
  const HttpClient client = make_client(testing::html_source(site.base_url()));
  EXPECT_TRUE(contains(fetch_text(client, "/book/1"), "斗罗大陆"));
  EXPECT_TRUE(contains(fetch_text(client, "book/1"), "斗罗大陆"));
  EXPECT_TRUE(contains(fetch_text(client, site.url("/book/1")), "斗罗大陆"));
  EXPECT_TRUE(contains(fetch_text(client, ""), "玄幻")) << "the empty address is the base followed by /";
  // Forgets the four requests made above, so that the list compared below holds just the next one.
  site.clear_requests();
  auto local = fetch(client, "file:///etc/passwd");
  ASSERT_TRUE(local.ok()) << "a file: address is a path on the site";
  EXPECT_EQ(site.requests(), std::vector<std::string>{"/file:///etc/passwd"});
}

TEST(EngineHttpClient, SpeaksOnlyHttpAndHttps) {
  BookSite site;
  const HttpClient client = make_client(testing::html_source(site.base_url()));
  // All three begin with "http" and are therefore not joined to the base. They reach the client as
  // they stand and must be refused there.
  for (const char* url : {"httpx://127.0.0.1/", "http:/etc/passwd", "http"}) {
    auto refused = fetch(client, url);
    ASSERT_FALSE(refused.ok()) << url;
    EXPECT_EQ(refused.error().kind(), BookSourceErrorKind::Http) << url;
  }
  // The first address is fine here; the refusal has to come when the redirect is followed.
  auto to_file = fetch(client, "/to-file");
  ASSERT_FALSE(to_file.ok()) << "a redirect cannot lead to a local file";
  EXPECT_EQ(to_file.error().kind(), BookSourceErrorKind::Http);

  auto redirected = fetch(client, "/redirect");
  ASSERT_TRUE(redirected.ok());
  EXPECT_TRUE(contains(redirected->text(), "斗罗大陆"));

  for (const char* base : {"file:///etc", "ftp://127.0.0.1", "relative/base"}) {
    BookSource source = testing::html_source(base);
    auto refused = fetch(make_client(source), "/passwd");
    ASSERT_FALSE(refused.ok()) << base;
    EXPECT_EQ(refused.error().kind(), BookSourceErrorKind::Http) << base;
  }
}

TEST(EngineHttpClient, TheHeaderTextReplacesTheHeaderMapWhole) {
  BookSite site;
  BookSource source = testing::html_source(site.base_url());
  // With no header text set, the map's entries are sent, and its Accept value takes the place of
  // the default.
  source.http_config.header = std::map<std::string, std::string>{{"X-Map", "map"}, {"Accept", "text/html"}};
  std::string headers = fetch_text(make_client(source), "/headers");
  EXPECT_TRUE(contains(headers, "<li>X-Map=map</li>")) << headers;
  EXPECT_TRUE(contains(headers, "<li>accept=text/html</li>")) << headers;

  source.header = R"({"X-Text": "中文 text", "X-Text": "later"})";
  headers = fetch_text(make_client(source), "/headers");
  EXPECT_TRUE(contains(headers, "<li>X-Text=later</li>")) << headers;
  EXPECT_FALSE(contains(headers, "X-Map")) << headers;
  EXPECT_TRUE(contains(headers, "<li>accept=*/*</li>")) << headers;
  EXPECT_FALSE(contains(headers, "User-Agent")) << headers;

  // An empty object is still a header text, unlike an absent one. The map is then not even
  // checked, or its "bad name" entry would make `create` fail.
  source.header = "{}";
  source.http_config.header = std::map<std::string, std::string>{{"bad name", "v"}, {"X-Map", "map"}};
  headers = fetch_text(make_client(source), "/headers");
  EXPECT_FALSE(contains(headers, "X-Map")) << "an empty header text still replaces the map: " << headers;
  EXPECT_TRUE(contains(headers, "<li>accept=*/*</li>")) << headers;
}

TEST(EngineHttpClient, RefusesHeadersThatCannotBeSent) {
  // A header text or a header map that `create` must refuse. Rows with `nullopt` as text put the
  // map to use; the others fail on the text itself.
  struct Case {
    std::optional<std::string> text;
    std::map<std::string, std::string> map;
    BookSourceErrorKind kind;
    std::string message;  // display text, or its beginning for Json
  };
  const std::vector<Case> cases = {
      {"", {}, BookSourceErrorKind::Json, "EOF while parsing a value"},
      {"null", {}, BookSourceErrorKind::Json, "invalid type: null, expected a map"},
      {"[]", {}, BookSourceErrorKind::Json, "invalid type: sequence, expected a map"},
      {R"({"a": 1})", {}, BookSourceErrorKind::Json, "invalid type: integer `1`, expected a string"},
      {R"({"a": "b"} x)", {}, BookSourceErrorKind::Json, "trailing characters"},
      {R"({"bad name": "v"})", {}, BookSourceErrorKind::OtherError, "header name is not valid: invalid HTTP header name"},
      {std::nullopt, {{"X", "line\nbreak"}}, BookSourceErrorKind::OtherError,
       "header value is not valid: failed to parse header value"},
      {std::nullopt, {{"", "v"}}, BookSourceErrorKind::OtherError, "header name is not valid: invalid HTTP header name"},
  };
  for (const Case& c : cases) {
    // No site is started, because `create` alone is called and nothing is fetched from this
    // address.
    BookSource source = testing::html_source("http://127.0.0.1:1");
    source.header = c.text;
    source.http_config.header = c.map;
    auto refused = HttpClient::create(source);
    ASSERT_FALSE(refused.ok()) << c.message;
    EXPECT_EQ(refused.error().kind(), c.kind) << c.message;
    // `rfind` with position 0 can match only at the start, so this is a prefix test. Json messages
    // go on with a line and column after the expected part.
    EXPECT_EQ(refused.error().display().rfind(c.message, 0), 0u) << refused.error().display();
    if (c.kind == BookSourceErrorKind::Json) {
      EXPECT_TRUE(contains(refused.error().display(), " at line 1 column ")) << refused.error().display();
    }
  }
  // Zero headers are allowed. It is the empty text "" that fails above, because it is not JSON.
  BookSource empty_map = testing::html_source("http://127.0.0.1:1");
  empty_map.header = "{}";
  EXPECT_TRUE(HttpClient::create(empty_map).ok());
}

TEST(EngineHttpClient, RespondTimeTakesPrecedenceOverTheConfiguredTimeout) {
  BookSite site;
  // Both limits are in milliseconds, and the page answers after 1500 of them. `respond_time` is
  // used when present and `timeout` otherwise, so 5000 with a timeout of 200 gets its answer,
  // while 200 with a timeout of 5000 does not.
  struct Case {
    std::optional<std::uint64_t> respond_time;
    std::optional<std::uint64_t> timeout;
    bool times_out;
  };
  for (const Case& c : {Case{200, 5000, true}, Case{std::nullopt, 200, true}, Case{5000, 200, false}}) {
    BookSource source = testing::html_source(site.base_url());
    source.respond_time = c.respond_time;
    source.http_config.timeout = c.timeout;
    const auto start = steady_clock::now();
    auto slow = fetch(make_client(source), "/slow");
    const duration<double> took = steady_clock::now() - start;
    EXPECT_EQ(!slow.ok(), c.times_out);
    if (c.times_out) {
      EXPECT_EQ(slow.error().kind(), BookSourceErrorKind::Http);
      // The bound lies below the 1.5 s of the page, which shows that the client gave up by itself
      // instead of judging a late answer.
      EXPECT_LT(took.count(), 1.2) << "the site answers after 1.5 s";
    }
  }
}

TEST(EngineHttpClient, AStalledBodyAndAnOversizedOneFail) {
  BookSite site;
  const BookSource source = testing::html_source(site.base_url());
  RequestLimits limits;
  // A short stall limit keeps the test quick: the client should give up after about a second
  // without data, well inside the site's pause.
  limits.stall_timeout = std::chrono::seconds(1);
  const auto start = steady_clock::now();
  auto stalled = fetch(make_client(source, limits), "/stall");
  const duration<double> took = steady_clock::now() - start;
  ASSERT_FALSE(stalled.ok());
  EXPECT_EQ(stalled.error().kind(), BookSourceErrorKind::Http);
  EXPECT_LT(took.count(), 8.0) << "aborted long before the site's 10 s pause ends";

  // This client has the default limits again, so the built-in size cap applies: 33554432 bytes,
  // which is 32 MiB.
  auto huge = fetch(make_client(source), "/huge");
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().kind(), BookSourceErrorKind::Http);
  EXPECT_TRUE(contains(huge.error().display(), "response body is larger than 33554432 bytes")) << huge.error().display();
  EXPECT_EQ(huge.error().debug().rfind("Http(HttpError { kind: BodyTooLarge, ", 0), 0u) << huge.error().debug();
}

TEST(EngineHttpClient, CopiesShareCookiesAndOtherClientsDoNot) {
  BookSite site;
  const BookSource source = testing::html_source(site.base_url());
  const HttpClient client = make_client(source);
  // The copy is made before the login. It can know the session only if both clients use one cookie
  // store, since at this point there is no cookie to copy.
  const HttpClient copy = client;
  ASSERT_TRUE(fetch(client, "/login").ok());
  EXPECT_EQ(fetch_text(copy, "/whoami"), "<p id=\"cookie\">session=abc123</p>");
  // A second client built from the same source starts with no cookies, so sessions do not leak
  // between clients.
  EXPECT_EQ(fetch_text(make_client(source), "/whoami"), "<p id=\"cookie\"></p>");
}

// Runs `count` requests at once and gives each one's finishing time in seconds after the start.
std::vector<double> concurrent_request_times(const HttpClient& client, const std::string& url, int count) {
  // The lambda captures nothing and takes its inputs as parameters. Parameters are kept in the
  // coroutine's frame, whereas captures would live in the lambda object. Holding `client` by
  // reference works because `block_on` returns only after the coroutine has finished.
  auto all = [](const HttpClient& client, std::string url, int count) -> rt::Awaitable<std::vector<double>> {
    const auto start = steady_clock::now();
    std::vector<rt::JoinHandle<double>> handles;
    for (int i = 0; i < count; ++i) {
      // Each task gets its own client copy and the common start time. The copies draw on one
      // bucket, so the rate limit holds across them.
      handles.push_back(rt::spawn([](HttpClient client, std::string url, steady_clock::time_point start)
                                      -> rt::Awaitable<double> {
        auto request = client.get(url);
        auto response = co_await std::move(request);
        EXPECT_TRUE(response.ok());
        co_return duration<double>(steady_clock::now() - start).count();
      }(client, url, start)));
    }
    std::vector<double> times;
    // Joining starts only after all tasks have been spawned; awaiting each one inside the first
    // loop would run the requests one after another.
    for (auto& handle : handles) {
      auto joined = handle.join();
      times.push_back((co_await std::move(joined)).value());
    }
    // Tasks may finish in any order. After sorting, the last entry is the slowest request, which
    // is what the callers look at.
    std::sort(times.begin(), times.end());
    co_return times;
  };
  return rt::block_on(all(client, url, count));
}

// Time is measured only where a request must have waited (a lower bound) or as a guard against a
// bucket that never refills, so a loaded machine cannot make these fail.
TEST(EngineHttpClient, RateLimitLetsTheBucketThroughAtOnce) {
  BookSite site;
  BookSource source = testing::html_source(site.base_url());
  // No refill within the test: both requests can only have been served by the full bucket.
  source.http_config.rate_limit = RateLimit{2, 3600.0};
  const HttpClient client = make_client(source);
  const std::vector<double> times = concurrent_request_times(client, "/book/1", 2);
  ASSERT_EQ(times.size(), 2u);
  // The requests ran on copies, yet this client's limiter shows the tokens gone, because the
  // bucket is shared.
  EXPECT_EQ(client.rate_limiter()->available_tokens(), 0u) << "both tokens taken";
}

TEST(EngineHttpClient, RateLimitServesOneRequestPerFillOnceTheBucketIsEmpty) {
  BookSite site;
  // Seconds per token. With two tokens in the bucket, the third of three requests has to wait for
  // a refill; the bound below asks for more than 0.6 * 0.4 = 0.24 s.
  constexpr double kFill = 0.4;
  BookSource source = testing::html_source(site.base_url());
  source.http_config.rate_limit = RateLimit{2, kFill};
  const HttpClient client = make_client(source);
  const std::vector<double> times = concurrent_request_times(client, "/book/1", 3);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_GT(times[2] / kFill, 0.6) << "the third waits for a refill";
  EXPECT_LT(times[2], 20.0) << "the bucket refills";

  const auto limit = steady_clock::now() + std::chrono::seconds(20);
  // Polls every 0.1 s until both tokens are back. The deadline keeps a bucket that never refills
  // from hanging the test.
  while (client.rate_limiter()->available_tokens() < 2u && steady_clock::now() < limit) {
    std::this_thread::sleep_for(duration<double>(kFill / 4));
  }
  ASSERT_EQ(client.rate_limiter()->available_tokens(), 2u) << "idle time fills the bucket";
  // Three more fill periods pass, 1.2 s in all. Without a cap the bucket would now hold about five
  // tokens instead of two.
  std::this_thread::sleep_for(duration<double>(kFill * 3));
  EXPECT_EQ(client.rate_limiter()->available_tokens(), 2u) << "up to maxCount only";
}

TEST(EngineHttpClient, RefusesRateLimitsThatCannotDriveABucket) {
  // A limit that `create` must refuse, and the field that its message has to name after "rateLimit
  // ".
  struct Case {
    RateLimit limit;
    std::string field;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A count must lie from 1 to 2^61 - 1, and a fill duration must be finite and within its range.
  // NaN needs its own row because it compares false with any bound, so a check written the wrong
  // way round would let it through.
  const std::vector<Case> cases = {
      {{0, 1.0}, "maxCount"},          {{std::uint64_t{1} << 61, 1.0}, "maxCount"}, {{2, 0.0}, "fillDuration"},
      {{2, -1.0}, "fillDuration"},     {{2, nan}, "fillDuration"},                  {{2, inf}, "fillDuration"},
      {{2, 1e-10}, "fillDuration"},    {{2, 1e10}, "fillDuration"},
  };
  for (const Case& c : cases) {
    BookSource source = testing::html_source("http://127.0.0.1:1");
    source.http_config.rate_limit = c.limit;
    auto refused = HttpClient::create(source);
    ASSERT_FALSE(refused.ok()) << c.limit.max_count << " " << c.limit.fill_duration;
    EXPECT_EQ(refused.error().kind(), BookSourceErrorKind::OtherError);
    EXPECT_TRUE(contains(refused.error().display(), "rateLimit " + c.field)) << refused.error().display();
  }
  // Values at or near the ends of the ranges must pass: the largest count with the shortest
  // duration of one nanosecond, and the smallest count with a very long one.
  for (const RateLimit& fine : {RateLimit{(std::uint64_t{1} << 61) - 1, 1e-9}, RateLimit{1, 4e9}}) {
    BookSource source = testing::html_source("http://127.0.0.1:1");
    source.http_config.rate_limit = fine;
    EXPECT_TRUE(HttpClient::create(source).ok()) << fine.max_count << " " << fine.fill_duration;
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
