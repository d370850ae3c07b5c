/*
 * Rewrites a default-syntax rule as CSS selector text by cutting it at "@" and joining the
 * translated parts with spaces, which CSS reads as "descendant of". Each part is split into a
 * base, such as a type word with a name, and an optional bracketed index list that becomes extra
 * tests behind the base. Rule positions count from 0 and CSS positions from 1, so numbers are
 * raised by one on the way. The first part that fails ends the translation with its error.
 */
#include "ruvesta/analyzer/default/default_rule_to_css.h"

#include <optional>
#include <vector>

#include "ruvesta/utils/parse_integer.h"
#include "ruvesta/utils/split.h"
#include "ruvesta/utils/trim.h"

namespace scrivly::ruvesta {

namespace {

// Any other type word adds no prefix, so "tag.li" becomes the plain element selector "li".
std::string_view type_word_prefix(std::string_view type_word) {
  if (type_word == "class") return ".";
  if (type_word == "id") return "#";
  return "";
}

BookSourceError parse_error(const IntParseError& e) { return BookSourceError::parse(e.kind); }

// The first "[...]" whose brackets enclose no line break, as the pattern \[(.*?)\] finds it.
struct IndexList {
  std::size_t open = 0;
  std::string_view inner;
};

// The result views `part`, so it is valid only as long as that text. For "li[0]" it gives open 2
// and inner "0"; a "[" with neither "]" nor a line break after it ends the search with no list.
std::optional<IndexList> find_index_list(std::string_view part) {
  std::size_t from = 0;
  while ((from = part.find('[', from)) != std::string_view::npos) {
    const std::size_t stop = part.find_first_of("]\n", from + 1);
    if (stop == std::string_view::npos) return std::nullopt;
    if (part[stop] == ']') return IndexList{from, part.substr(from + 1, stop - from - 1)};
    from = stop + 1;  // no "[" before this line break can close on this line
  }
  return std::nullopt;
}

EngineResult<std::string> base_selector(std::string_view base) {
  const std::vector<std::string_view> pieces = split_all(base, ".");
  switch (pieces.size()) {
    case 1:
      return std::string(base);
    case 2:
      return std::string(type_word_prefix(pieces[0])) + std::string(pieces[1]);
    case 3: {
      // "tag.a.0" reaches here as "tag", "a" and "0" and gives "a:nth-of-type(1)". The position is
      // read as unsigned, and one too large to be raised by one is a parse error instead of
      // wrapping round.
      auto position = parse_u64(pieces[2]);
      if (!position) return err(parse_error(position.error()));
      auto one_based = checked_increment(*position);
      if (!one_based) return err(parse_error(one_based.error()));
      return std::string(type_word_prefix(pieces[0])) + std::string(pieces[1]) + ":nth-of-type(" +
             std::to_string(*one_based) + ")";
    }
    default:
      return err(BookSourceError::other("Invalid rule: " + std::string(base)));
  }
}

// Shared by single positions and range bounds, so both are shifted to CSS counting in the same
// way.
EngineResult<std::int64_t> parse_bound(std::string_view text) {
  auto value = parse_i64(text);
  if (!value) return err(parse_error(value.error()));
  auto one_based = checked_increment(*value);
  if (!one_based) return err(parse_error(one_based.error()));
  return *one_based;
}

EngineResult<std::string> index_item_selector(std::string_view item) {
  if (item.empty()) return err(BookSourceError::parse(IntErrorKind::Empty));
  // The upper bound is exclusive: "1:3" gives ":nth-of-type(n+2):not(:nth-of-type(n+4))", which
  // keeps the second and third elements, positions 1 and 2 in the rule.
  if (item.find(':') != std::string_view::npos) {
    const std::vector<std::string_view> bounds = split_all(item, ":");
    SCRIVLY_TRY_ASSIGN(const std::int64_t from, parse_bound(bounds[0]));
    SCRIVLY_TRY_ASSIGN(const std::int64_t to, parse_bound(bounds[1]));
    const std::string step(bounds.size() > 2 ? bounds[2] : std::string_view());
    return ":nth-of-type(" + step + "n+" + std::to_string(from) + "):not(:nth-of-type(" + step + "n+" +
           std::to_string(to) + "))";
  }
  SCRIVLY_TRY_ASSIGN(const std::int64_t position, parse_bound(item));
  if (position >= 0) return ":nth-of-type(" + std::to_string(position) + ")";
  // Negative: counted from the end; position > INT64_MIN, so the negation fits.
  return ":nth-last-of-type(" + std::to_string(-position) + ")";
}

EngineResult<std::string> index_list_selector(std::string_view list) {
  // Tested before "!" and ",", so a list with "=" anywhere is one attribute test. Only the first
  // "=" cuts; later ones belong to the value.
  if (const std::size_t eq = list.find('='); eq != std::string_view::npos) {
    std::string test = "[";
    test.append(list.substr(0, eq)).append("=\"").append(list.substr(eq + 1)).append("\"]");
    return test;
  }
  // Reading the front needs a non-empty list, which part_selector ensures by skipping blank
  // brackets.
  const bool exclude = list.front() == '!';
  if (exclude) list.remove_prefix(1);
  std::string joined;
  bool first = true;
  for (std::string_view item : split_all(list, ",")) {
    SCRIVLY_TRY_ASSIGN(std::string piece, index_item_selector(item));
    if (!first) joined += ',';
    joined += piece;
    first = false;
  }
  // The comma means "or" in both forms: "0,2" gives ":is(:nth-of-type(1),:nth-of-type(3))", either
  // position, and "!0,2" wraps the same tests in ":not(", neither position.
  return (exclude ? ":not(" : ":is(") + joined + ")";
}

EngineResult<std::string> part_selector(std::string_view part) {
  const std::string_view trimmed = trim_white_space(part);
  const std::optional<IndexList> index_list = find_index_list(trimmed);
  const std::string_view base = index_list ? trimmed.substr(0, index_list->open) : trimmed;
  SCRIVLY_TRY_ASSIGN(std::string selector, base_selector(base));
  if (index_list) {
    const std::string_view list = trim_white_space(index_list->inner);
    if (!list.empty()) {
      SCRIVLY_TRY_ASSIGN(std::string tests, index_list_selector(list));
      selector += tests;
    }
  }
  return selector;
}

}  // namespace

EngineResult<std::string> default_rule_to_css(std::string_view rule) {
  const std::vector<std::string_view> parts = split_all(rule, "@");
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ' ';
    const std::string_view part = parts[i];
    // A last part without a dot is taken as the value keyword and copied untrimmed behind "@",
    // where HtmlAnalyzer cuts the rule. A last part with a dot, such as "tag.li", is one more
    // selector part.
    if (i + 1 == parts.size() && part.find('.') == std::string_view::npos) {
      out += '@';
      out += part;
      continue;
    }
    SCRIVLY_TRY_ASSIGN(std::string piece, part_selector(part));
    out += piece;
  }
  return out;
}

}  // namespace scrivly::ruvesta
