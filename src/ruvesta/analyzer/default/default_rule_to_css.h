#pragma once
// The default rule syntax: "@"-separated parts of type word, name, optional position and index
// list, with a value keyword last, turned into the selector text that HtmlAnalyzer reads.
//
//   class.book-list@tag.li      -> .book-list li
//   tag.a.0@href                -> a:nth-of-type(1) @href
//   class.chapter@tag.li[!0]    -> .chapter li:not(:nth-of-type(1))
//   tag.div[class=intro]@text   -> div[class="intro"] @text

#include <string>
#include <string_view>

#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

EngineResult<std::string> default_rule_to_css(std::string_view rule);

}  // namespace scrivly::ruvesta
