/*
 * Turns serialized markup into plainer text in ordered passes, each reading the output of the one
 * before: block tags, then comments, then a table of literal replacements. Both replacement
 * helpers copy the stretch before each match and keep the end of the last match in `copied`, so
 * inserted text is not searched again within the same pass.
 */
#include "ruvesta/analyzer/html/html_cleanup.h"

#include <array>
#include <utility>

#include "platform/regex/regex.h"

namespace scrivly::ruvesta {

namespace {

struct CleanupPatterns {
  regex::Regex block_tag;
  regex::Regex comment;
};

const CleanupPatterns& cleanup_patterns() {
  static const CleanupPatterns patterns{
      regex::Regex::compile(R"(</?(?:div|p|br|hr|h\d|article|b|dd|dl|html)[^>]*>)").value(),
      regex::Regex::compile(R"(<!--[\w\W\r\n]*?-->)").value(),
  };
  return patterns;
}

// Replaces every match by `replacement` taken literally.
std::string replace_matches(const regex::Regex& pattern, std::string_view text, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const regex::Span& match : pattern.find_all(text)) {
    out.append(text, copied, match.start - copied);
    out += replacement;
    copied = match.end;
  }
  out.append(text, copied);
  return out;
}

}  // namespace

// `from` must not be empty, because the search moves forward by its length.
std::string replace_literal(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at; (at = text.find(from, copied)) != std::string_view::npos; copied = at + from.size()) {
    out.append(text, copied, at - copied);
    out += to;
  }
  out.append(text, copied);
  return out;
}

std::string clean_up_html(std::string_view serialized) {
  const CleanupPatterns& patterns = cleanup_patterns();
  std::string text = replace_matches(patterns.block_tag, serialized, "\n");
  text = replace_matches(patterns.comment, text, "");
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEntities = {{
      {"&amp;", "&"},
      {"&lt;", "<"},
      {"&gt;", ">"},
      {"&nbsp;", " "},
      {"&#39;", "'"},
      {"&quot;", "\""},
      {"<br/>", "\n"},
  }};
  // Order matters: "&lt;br/&gt;" becomes "<br/>" through the second and third entries, and only
  // then can the last entry turn it into a line break.
  for (const auto& [from, to] : kEntities) text = replace_literal(text, from, to);
  return text;
}

}  // namespace scrivly::ruvesta
