#include "murmelo/g2p/slack_text.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivly::murmelo {
namespace {

// Short and long pieces in turn, from no room at all until the text has grown several times,
// give what plain appends give: a block's spare bytes never show.
TEST(SlackText, HoldsWhatPlainAppendsGive) {
  for (const std::size_t room : {std::size_t{0}, std::size_t{5}, std::size_t{300}}) {
    SlackText text(room);
    std::string expected;
    for (std::size_t i = 0; i < 200; ++i) {
      const std::string piece(i % 37, static_cast<char>('a' + i % 26));
      if (piece.size() <= SlackText::kBlock) {
        std::string block = piece;
        block.resize(SlackText::kBlock, '#');
        text.append_short(block.data(), piece.size());
      } else {
        text.append(piece);
      }
      expected += piece;
      ASSERT_EQ(text.view(), expected) << room << " " << i;
    }
    EXPECT_EQ(text.take(), expected);
  }
}

}  // namespace
}  // namespace scrivly::murmelo
