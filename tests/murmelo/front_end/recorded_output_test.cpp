// The front end's output over a large mixed text, checked against digests recorded from the
// first version of the front end: any change in the built-in tables or in how they are read
// shows up here.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "murmelo/front_end/g2p.h"
#include "murmelo/g2p/mandarin.h"
#include "platform/segmenter/han.h"
#include "platform/text/utf8.h"

namespace scrivly::murmelo {
namespace {

const char* const kSentences[] = {
    "夜色渐深，城门外的小路上只剩下一盏昏黄的灯笼。",
    "老头儿坐在胡同儿口晒太阳，眯着眼睛看来往的行人。",
    "“你到底想要什么？”她压低了声音问道。",
    "客栈掌柜笑眯眯地迎上来：“客官里边请，楼上还有两间上房！”",
    "那些年我们一起走过的路，如今都长满了野草……",
    "朝阳从东边的山头升起，照亮了整个山谷；",
    "女儿趴在窗台上，看着雪花一点儿一点儿落满院子。",
    "城里的告示上写着：凡是见过此人者，赏银五百两！",
    "中华人民共和国成立以来，各位考生不得交头接耳。",
    "发卡行和放款行都在长江以南，重庆和长沙也不远。",
    "他一个人不会看一看，只好先回去再说吧。",
    "《红楼梦》（第三回）——贾雨村夤缘复旧职、林黛玉抛父进京都",
};

const char* const kOthers[] = {"第12章", "2026年", "3.14", "100多人", "9点30分", "50%", "１２", "0.999",
                               "1,000", "　", " ", "\t", "·", "、", "〈", "〉", "【", "】", "？", "！"};

// About `bytes` bytes, one line per call: the fixed sentences, runs of their characters in a
// new order (new words and runs the model cuts), characters picked from every ideograph block
// (rare readings and characters without one), digits and punctuation. No Latin letters: those
// go to the English engine, whose output is not this front end's.
std::vector<std::string> mixed_lines(std::size_t bytes) {
  std::vector<char32_t> common;
  for (std::string_view sentence : kSentences) {
    for (std::size_t pos = 0, length = 0; pos < sentence.size(); pos += length) {
      const char32_t c = segmenter::decode_at(sentence, pos, length);
      if (c >= 0x4E00 && c <= 0x9FFF) common.push_back(c);
    }
  }
  const char32_t blocks[][2] = {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}, {0x20000, 0x2A6DF}};
  std::mt19937 random(20261227);
  std::vector<std::string> lines;
  std::size_t total = 0;
  while (total < bytes) {
    std::string line;
    const std::size_t pieces = 1 + random() % 8;
    for (std::size_t p = 0; p < pieces; ++p) {
      switch (random() % 5) {
        case 0: line += kSentences[random() % std::size(kSentences)]; break;
        case 1:
          for (std::size_t n = 1 + random() % 12; n > 0; --n) text::append_utf8(line, common[random() % common.size()]);
          break;
        case 2: {
          const auto& block = blocks[random() % std::size(blocks)];
          for (std::size_t n = 1 + random() % 4; n > 0; --n)
            text::append_utf8(line, block[0] + static_cast<char32_t>(random() % (block[1] - block[0] + 1)));
          break;
        }
        default: line += kOthers[random() % std::size(kOthers)]; break;
      }
    }
    total += line.size();
    lines.push_back(std::move(line));
  }
  return lines;
}

// 64-bit FNV-1a.
class Digest {
 public:
  void add(std::string_view bytes) {
    for (char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    hash_ = (hash_ ^ 0xFF) * 0x100000001B3ull;  // ends every piece
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string g2p_or_error(std::string_view line, bool is_v11) {
  auto out = g2p(line, is_v11);
  return out ? *out : "error: " + out.error().debug();
}

TEST(RecordedOutput, LargeMixedTextGivesTheRecordedDigests) {
  const std::vector<std::string> lines = mixed_lines(1 << 20);
  Digest zhuyin, zhuyin_kept_room, second, first;
  ZhuyinScratch scratch;
  for (const std::string& line : lines) {
    zhuyin.add(g2p_zhuyin(line));
    zhuyin_kept_room.add(g2p_zhuyin(line, scratch));
    second.add(g2p_or_error(line, true));
    first.add(g2p_or_error(line, false));
  }
  EXPECT_EQ(zhuyin.value(), 0xE73BB502116FF709u) << std::hex << zhuyin.value();
  // Working room kept from line to line changes nothing.
  EXPECT_EQ(zhuyin_kept_room.value(), zhuyin.value());
  EXPECT_EQ(second.value(), 0x43C2B3C32523693Eu) << std::hex << second.value();
  EXPECT_EQ(first.value(), 0x35871180C586FAEFu) << std::hex << first.value();
}

}  // namespace
}  // namespace scrivly::murmelo
