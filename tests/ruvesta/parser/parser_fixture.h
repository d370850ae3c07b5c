#pragma once
// A test site and parsers for sources written for it.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/task.h"
#include "ruvesta/parser/book_source_parser.h"
#include "ruvesta/support/book_site.h"
#include "ruvesta/support/book_site_sources.h"

namespace scrivly::ruvesta::testing {

class ParserTest : public ::testing::Test {
 protected:
  // The HTML source of the site, changed by `edit` before the parser is built.
  template <class Edit>
  BookSourceParser parser_with(Edit edit) {
    nlohmann::json source = html_source_json(site.base_url());
    edit(source);
    auto parser = BookSourceParser::create(to_source(source));
    EXPECT_TRUE(parser.ok()) << parser.error().display();
    return std::move(parser).value();
  }
  BookSourceParser parser() {
    return parser_with([](nlohmann::json&) {});
  }

  // Runs one operation to its end.
  template <class T>
  static T run(rt::Awaitable<T> operation) {
    return rt::block_on(std::move(operation));
  }

  BookSite site;
};

}  // namespace scrivly::ruvesta::testing
