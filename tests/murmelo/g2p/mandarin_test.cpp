#include "murmelo/g2p/mandarin.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace scrivly::murmelo {
namespace {

TEST(G2pZhuyin, WorkedExamples) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"你好", "ㄋㄧ2ㄏㄠ3"},
      // Words are separated by "/", the last one gets none.
      {"你好世界", "ㄋㄧ2ㄏㄠ3/ㄕ十4ㄐㄝ4"},
      {"我们是中国人", "我3ㄇㄣ5/ㄕ十4/ㄓ中1ㄍ我2/ㄖㄣ2"},
      {"朝阳", "ㄔㄠ2阳2"},
      {"那些", "ㄋㄟ4ㄒㄝ1"},
      {"呗", "ㄅㄟ5"},
      {"一个", "ㄧ2ㄍㄜ5"},
      {"看一看", "ㄎㄢ4ㄧ5ㄎㄢ4"},
      {"不怕", "ㄅㄨ2ㄆㄚ4"},
      {"先生", "ㄒ言1ㄕㄥ5"},
      // Erhua: forced, plain and marked by the dictionary's neutral 儿.
      {"胡同儿", "ㄏㄨ2ㄊ中5ㄦR2"},
      {"女儿", "ㄋㄩ3ㄦ2"},
      {"小院儿", "ㄒ要3元4ㄦ5"},
      // Punctuation passes through without a separator; other words without symbol become ❓.
      {"你好,世界.", "ㄋㄧ2ㄏㄠ3,ㄕ十4ㄐㄝ4."},
      {"\xE9\xBF\xAE", "❓"},
      {"好\xE9\xBF\xAE", "ㄏㄠ3/❓"},
      // White space joins the word before it; at the start it is dropped.
      {" 你好 世界", "ㄋㄧ2ㄏㄠ3 ㄕ十4ㄐㄝ4"},
  };
  for (const auto& [text, zhuyin] : cases) EXPECT_EQ(g2p_zhuyin(text), zhuyin) << text;
}

// About 100 KB of Chinese with digits, Latin letters, punctuation and white space.
std::string mixed_text() {
  const char* pieces[] = {"他说", "我们", "一个", "不会", "胡同儿", "女儿", "朝阳", "那些", "看一看", "你好",
                          "中华人民共和国", "展览馆", "先生", "奶奶", "第一", "2026", "3.14", "abc", "OK",
                          ",", ".", "!", "?", " ", "“", "”", "…", "\xE9\xBF\xAE", "𠮷", "一百零五", "了", "的",
                          "小院儿", "长媳", "发卡行", "不得交头接耳", "各位考生", "今天天气很好", "山河远阔"};
  std::mt19937 random(20261226);
  std::string text;
  std::size_t line = 0;
  while (text.size() < 100 * 1024) {
    text += pieces[random() % std::size(pieces)];
    if (++line % 40 == 0) text += "\n";
  }
  return text + "\n";
}

std::string run_printer(const std::filesystem::path& input, const std::filesystem::path& output) {
  const std::string printer = SCRIVLY_ZHUYIN_PRINTER;
  const std::string command = "'" + printer + "' < '" + input.string() + "' > '" + output.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(output, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(G2pZhuyin, TwoProcessesGiveTheSameText) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zhuyin-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir / "input.txt", std::ios::binary) << mixed_text();
  }
  const std::string first = run_printer(dir / "input.txt", dir / "first.txt");
  const std::string second = run_printer(dir / "input.txt", dir / "second.txt");
  std::filesystem::remove_all(dir);
  EXPECT_GT(first.size(), 100u * 1024);
  EXPECT_TRUE(first == second) << "the two runs differ";
}

}  // namespace
}  // namespace scrivly::murmelo
