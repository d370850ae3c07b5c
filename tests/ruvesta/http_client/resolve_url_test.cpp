/*
 * `resolve_url` is checked against a table of base and address pairs. An address starting with
 * lowercase "http" is returned unchanged; any other is appended to the base, with a slash put
 * between unless it brings its own.
 */
#include "ruvesta/http_client/resolve_url.h"

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

TEST(ResolveUrl, FollowsTheTableOfAddressForms) {
  struct Case {
    const char* base;
    const char* url;
    const char* resolved;
  };
  const Case cases[] = {
      {"http://a.com", "/book/1", "http://a.com/book/1"},
      {"http://a.com", "book/1", "http://a.com/book/1"},
      {"http://a.com/", "/book/1", "http://a.com//book/1"},
      {"http://a.com/", "book/1", "http://a.com//book/1"},
      {"http://a.com", "", "http://a.com/"},
      {"http://a.com/", "", "http://a.com//"},
      {"http://a.com", "https://b.com/x", "https://b.com/x"},
      {"whatever", "http://b.com/x", "http://b.com/x"},
      {"http://a.com", "httpx", "httpx"},
      {"http://a.com", "http", "http"},
      {"http://a.com", "htt", "http://a.com/htt"},
      {"http://a.com", "HTTP://b.com/x", "http://a.com/HTTP://b.com/x"},
      {"http://a.com", "file:///etc/passwd", "http://a.com/file:///etc/passwd"},
      {"", "/x", "/x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_url(c.base, c.url), c.resolved) << c.base << " + " << c.url;
  }
}

}  // namespace
}  // namespace scrivly::ruvesta
