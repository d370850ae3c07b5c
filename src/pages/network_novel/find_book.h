#pragma once
// FindBook: the books of one source, a category browsed page by page or a keyword searched.
// h / Left and l / Right turn the page (never below 1 nor past the largest page number), s
// types a keyword, Enter on a book opens its details.

#include <cstdint>
#include <optional>
#include <string>

#include "hooks/key_shortcut_info.h"
#include "platform/ui/element.h"
#include "platform/ui/hooks.h"
#include "ruvesta/book/explore_item.h"
#include "ruvesta/parser/book_source_parser.h"

namespace scrivly {

using ParserState = ui::State<std::optional<ruvesta::BookSourceParser>>;

struct FindBookProps {
  std::optional<ruvesta::ExploreItem> category{};
  ParserState parser{};
  bool is_active = false;
};

// The page after Right (stays at the largest number) and after Left (stays at 1).
std::uint32_t next_page(std::uint32_t page);
std::uint32_t previous_page(std::uint32_t page);

// "选择书籍" or "选择书籍 (<title>)".
std::string find_book_top_title(const std::optional<ruvesta::ExploreItem>& category);
// "第 <page> 页, <row>/<count>" with books, "暂无书籍" without.
std::string find_book_bottom_title(std::uint32_t page, std::optional<std::size_t> highlighted, std::size_t count);

// The help rows of the book list's keys, its page turns and its search.
KeyShortcutInfo find_book_shortcuts();

ui::Element FindBook(ui::Hooks& hooks, FindBookProps props);

}  // namespace scrivly
