#include "platform/widgets/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivly::widgets {
namespace {

std::vector<std::string> contents(const Text& t) {
  std::vector<std::string> out;
  for (const Line& l : t.lines) {
    std::string s;
    for (const Span& span : l.spans) s += span.content;
    out.push_back(s);
  }
  return out;
}

TEST(TextRaw, SplitsAtLineFeeds) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"\n", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(contents(Text::raw(text)), lines) << text;
}

TEST(TextWidth, MeasuresDisplayColumns) {
  Line line({Span("ab"), Span("中文")});
  EXPECT_EQ(line.width(), 6u);
  Text text({line, Line("x")});
  EXPECT_EQ(text.width(), 6u);
  EXPECT_EQ(text.height(), 2u);
}

}  // namespace
}  // namespace scrivly::widgets
