#pragma once
// Text for the novel benchmarks: paragraphs of common Chinese characters with some ASCII, all of
// them in GBK, and their GBK form.

#include <iconv.h>

#include <cstddef>
#include <string>
#include <vector>

namespace scrivly::bench {

// One paragraph (about 350 bytes of UTF-8, ending in a line feed); `seed` varies its words.
inline std::string bench_paragraph(std::size_t seed) {
  static const std::vector<std::string> words = {"他", "抬头", "望向", "远方", "的", "群山", "，", "心中", "默念",
                                                 "the old words", "一遍又一遍", "。", "风从", "山谷", "里吹来",
                                                 "带着", "雨后", "泥土", "气息", "与", "松针", "清香", "！"};
  std::string text = "　　";
  for (std::size_t i = 0; i < 60; ++i) text += words[(seed * 7 + i * 13) % words.size()];
  return text + "\n";
}

// `utf8` in GBK (every character of bench_paragraph has a GBK code).
inline std::string to_gbk(const std::string& utf8) {
  static const iconv_t cd = iconv_open("GBK", "UTF-8");  // GBK keeps no state between calls
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  iconv(cd, &in, &in_left, &out_ptr, &out_left);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace scrivly::bench
