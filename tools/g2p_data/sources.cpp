/*
 * Reads the source files and rewrites them as plain lines of text. The model tables go through a
 * small scanner for Python dictionaries, the character readings through a tab split, and the
 * phrase list through a streaming JSON reader that appends to the output as it goes. Marked pinyin
 * from the last two passes through tone_number_form. Functions that open files return nothing when
 * a file cannot be opened, and the bzip2 and JSON readers also when its content does not parse.
 */
#include "tools/g2p_data/sources.h"

#include <bzlib.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/segmenter/han.h"
#include "platform/text/utf8.h"
#include "tools/g2p_data/pinyin_form.h"

namespace scrivly::tools {
namespace {

// The finalseg tables are Python dictionary literals: 'KEY': number, nested one level for the
// transition and emission tables. Yields (outer key, inner key, number) with an empty inner key
// for the flat table.
struct TableEntry {
  std::string outer;
  std::string inner;
  std::string number;
};

std::string python_string(std::string_view s, std::size_t& pos) {
  std::string out;
  const char quote = s[pos++];
  while (pos < s.size() && s[pos] != quote) {
    if (s[pos] == '\\' && pos + 1 < s.size() && s[pos + 1] == 'u' && pos + 5 < s.size()) {
      text::append_utf8(out, static_cast<char32_t>(std::stoul(std::string(s.substr(pos + 2, 4)), nullptr, 16)));
      pos += 6;
    } else {
      out.push_back(s[pos++]);
    }
  }
  ++pos;
  return out;
}

// Scans for braces, quoted keys and numbers after P= and ignores the rest, such as colons, commas
// and spaces. Text without P= gives no entries.
std::vector<TableEntry> python_table(std::string_view s) {
  std::vector<TableEntry> entries;
  std::size_t start = s.find("P=");
  if (start == std::string_view::npos) return entries;
  int depth = 0;
  std::string keys[3];
  for (std::size_t pos = start + 2; pos < s.size();) {
    const char c = s[pos];
    if (c == '{') {
      ++depth;
      ++pos;
    } else if (c == '}') {
      --depth;
      ++pos;
    } else if (c == '\'' || c == '"') {
      // The brace depth tells which key this is: in {'B': {'E': -0.5}} B is read at depth 1 and E
      // at depth 2, and B stays in place for the later numbers of its inner table.
      keys[depth] = python_string(s, pos);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = pos;
      // Signs and exponent letters are taken anywhere, so -1.5e-05 is one number. It stays text
      // and loses no digits.
      while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '-' || s[end] == '+' ||
                                s[end] == '.' || s[end] == 'e' || s[end] == 'E'))
        ++end;
      entries.push_back({keys[1], depth == 2 ? keys[2] : std::string{},
                         std::string(s.substr(pos, end - pos))});
      pos = end;
    } else {
      ++pos;
    }
  }
  return entries;
}

constexpr const char* kFirstLines[] = {
    "发卡行 fa4 ka3 hang2", "放款行 fang4 kuan3 hang2", "茧行 jian3 hang2", "各地 ge4 di4",
    "借还款 jie4 huan2 kuan3", "嗲 dia3", "呗 bei5", "不 bu4", "咗 zuo5", "嘞 lei5", "一日还 yi1 ri4 huan2",
    "万重山 wan4 chong2 shan1", "朝辞白帝 zhao1 ci2 bai2 di4", "中央八项规定 zhong1 yang1 ba1 xiang4 gui1 ding4",
    "常和长 chang2 he2 chang2", "硬杠杠 ying4 gang4 gang4", "长媳 zhang3 xi2", "电子设备 dian4 zi3 she4 bei4",
    "不得交头接耳 bu4 de2 jiao1 tou2 jie1 er3", "各位考生 ge4 wei4 kao3 sheng1",
};
// Phrases listed here also have to be in the skip set of phrase_list_text, or the JSON's reading
// would be written as well.
constexpr const char* kLastLines[] = {"朝阳 zhao1 yang2", "朝阳 chao2 yang2", "那些 na4 xie1", "那些 nei4 xie1"};

// Reads the general list's phrases (keys of two or more characters) and the first syllable text
// of each, in file order.
class PhraseCollector : public nlohmann::json::json_sax_t {
 public:
  explicit PhraseCollector(std::string& out, const std::unordered_set<std::string>& skip) : out_(out), skip_(skip) {}

  bool key(string_t& k) override {
    // Depth 1 is inside the outermost object, where the keys are phrases.
    if (depth_ == 1) {
      key_ = k;
      taken_ = false;
    }
    return true;
  }
  bool string(string_t& value) override {
    // Depth 2 is the list belonging to that key. Only its first string counts; taken_ is set even
    // for a skipped phrase, and key clears it for the next one.
    if (depth_ == 2 && !taken_) {
      taken_ = true;
      if (segmenter::character_count(key_) >= 2 && !skip_.contains(key_)) {
        out_ += key_;
        std::string_view rest = value;
        while (!rest.empty()) {
          const std::size_t space = rest.find(' ');
          const std::string_view syllable = rest.substr(0, space);
          // Two spaces in a row give an empty syllable, which is left out.
          if (!syllable.empty()) out_ += " " + tone_number_form(syllable);
          rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
        }
        out_ += "\n";
      }
    }
    return true;
  }
  bool start_object(std::size_t) override { ++depth_; return true; }
  bool end_object() override { --depth_; return true; }
  bool start_array(std::size_t) override { ++depth_; return true; }
  bool end_array() override { --depth_; return true; }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Returning false makes sax_parse fail, and phrase_list_text then returns nothing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::string& out_;
  const std::unordered_set<std::string>& skip_;
  std::string key_;
  bool taken_ = false;
  int depth_ = 0;
};

}  // namespace

// An empty file gives an empty string, not nothing.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::optional<std::string> read_bzip2(const std::string& path) {
  std::optional<std::string> packed = read_file(path);
  if (!packed) return std::nullopt;
  bz_stream stream{};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) return std::nullopt;
  std::string out;
  std::vector<char> buffer(1 << 20);
  stream.next_in = packed->data();
  stream.avail_in = static_cast<unsigned>(packed->size());
  int status = BZ_OK;
  while (status == BZ_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<unsigned>(buffer.size());
    status = BZ2_bzDecompress(&stream);
    out.append(buffer.data(), buffer.size() - stream.avail_out);
    // Input used up with room left in the buffer means the data ends early; without this the loop
    // could go on with no progress. status stays BZ_OK, so the check below rejects the partial
    // output.
    if (status == BZ_OK && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  BZ2_bzDecompressEnd(&stream);
  if (status != BZ_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> hmm_text(const std::string& dir) {
  auto start = read_file(dir + "/prob_start.py");
  auto trans = read_file(dir + "/prob_trans.py");
  auto emit = read_file(dir + "/prob_emit.py");
  if (!start || !trans || !emit) return std::nullopt;
  std::string out;
  for (const TableEntry& e : python_table(*start)) out += "start " + e.outer + " " + e.number + "\n";
  for (const TableEntry& e : python_table(*trans)) out += "trans " + e.outer + " " + e.inner + " " + e.number + "\n";
  // The inner key is a character, written as its code point: 一 becomes 4E00.
  for (const TableEntry& e : python_table(*emit)) {
    std::size_t length = 0;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(segmenter::decode_at(e.inner, 0, length)));
    out += "emit " + e.outer + " " + hex + " " + e.number + "\n";
  }
  return out;
}

std::string char_readings_text(std::string_view unihan) {
  std::string out;
  while (!unihan.empty()) {
    const std::string_view line = segmenter::next_line(unihan);
    if (line.substr(0, 2) != "U+") continue;
    // Without a first tab, tab1 + 1 wraps to 0 and the second search finds nothing either, so one
    // test below covers both.
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string_view::npos || tab2 == std::string_view::npos) continue;
    if (line.substr(tab1 + 1, tab2 - tab1 - 1) != "kMandarin") continue;
    std::string_view value = line.substr(tab2 + 1);
    value = value.substr(0, value.find(' '));
    out += std::string(line.substr(2, tab1 - 2)) + " " + tone_number_form(value) + "\n";
  }
  return out;
}

std::optional<std::string> phrase_list_text(const std::string& json_path) {
  std::optional<std::string> json = read_file(json_path);
  if (!json) return std::nullopt;
  std::string out;
  std::unordered_set<std::string> skip{"朝阳", "那些"};
  for (const char* line : kFirstLines) {
    out += line;
    out += "\n";
    // The phrase is the part before the first space. Skipping it keeps the JSON from adding
    // another reading to a fixed one, so the set must be full before parsing starts.
    skip.insert(std::string(std::string_view(line).substr(0, std::string_view(line).find(' '))));
  }
  PhraseCollector collector(out, skip);
  if (!nlohmann::json::sax_parse(*json, &collector)) return std::nullopt;
  for (const char* line : kLastLines) {
    out += line;
    out += "\n";
  }
  return out;
}

}  // namespace scrivly::tools
