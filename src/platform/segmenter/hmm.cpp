/*
 * Cuts text into words by splitting it into runs of one character class and finding the most
 * likely state path through each run of ideographs. cut_into makes the runs and hands ideographs
 * to viterbi, which fetches a row of scores per character from emission. The model reads its
 * numbers through byte views, either over tables supplied by the caller or over one block that
 * from_text builds and the model then owns.
 */
#include "platform/segmenter/hmm.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/segmenter/han.h"
#include "platform/segmenter/small_buffer.h"

namespace scrivly::segmenter {
namespace {

// Used wherever the model gives no value. It is finite, so sums stay comparable, but so large that
// ordinary log probabilities vanish beside it: two paths that both contain it can tie exactly.
constexpr double kMinLogProb = -3.14e100;

int state_of(std::string_view name) {
  if (name == "B") return HmmModel::B;
  if (name == "E") return HmmModel::E;
  if (name == "M") return HmmModel::M;
  if (name == "S") return HmmModel::S;
  return -1;
}

// strtod needs a terminating zero, which a view does not promise, hence the copy. The whole text
// must be consumed, so "-1.5x" is refused, and so is an empty field.
bool parse_double(std::string_view text, double& value) {
  std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size();
}

// The states that may come before each state.
constexpr int kPrevious[4][2] = {{HmmModel::E, HmmModel::S},   // B
                                 {HmmModel::B, HmmModel::M},   // E
                                 {HmmModel::M, HmmModel::B},   // M
                                 {HmmModel::S, HmmModel::E}};  // S

}  // namespace

HmmModel HmmModel::from_text(std::string_view lines) {
  Tables tables;
  tables.start.fill(kMinLogProb);
  for (auto& row : tables.trans) row.fill(kMinLogProb);
  // The ordered map gives ascending code points, which the binary search in emission depends on.
  std::map<char32_t, Row> emit;
  while (!lines.empty()) {
    std::string_view line = next_line(lines);
    std::string_view kind = next_field(line);
    const int state = state_of(next_field(line));
    if (state < 0) continue;
    double logp = 0;
    if (kind == "start") {
      if (parse_double(next_field(line), logp)) tables.start[state] = logp;
    } else if (kind == "trans") {
      const int to = state_of(next_field(line));
      if (to >= 0 && parse_double(next_field(line), logp)) tables.trans[state][to] = logp;
    } else if (kind == "emit") {
      std::string_view hex = next_field(line);
      unsigned long cp = 0;
      auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), cp, 16);
      if (ec != std::errc{} || ptr != hex.data() + hex.size() || !parse_double(next_field(line), logp)) continue;
      auto [it, inserted] = emit.try_emplace(static_cast<char32_t>(cp));
      // A character listed for one state only still gets a full row, with the other three at the
      // floor.
      if (inserted) it->second.fill(kMinLogProb);
      it->second[state] = logp;
    }
  }
  // Code points first, then the rows, in one block that the tables view.
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(emit.size() * (4 + sizeof(Row)));
  for (const auto& [cp, row] : emit) {
    const auto code = static_cast<std::uint32_t>(cp);
    bytes->append(reinterpret_cast<const char*>(&code), 4);
  }
  for (const auto& [cp, row] : emit) bytes->append(reinterpret_cast<const char*>(row.data()), sizeof(Row));
  const std::size_t chars_size = emit.size() * 4;
  bytes->append(flat_index(std::string_view(*bytes).substr(0, chars_size)));
  // Views are taken only after the last append, since growing the string may move its bytes. With
  // two characters, the code points fill bytes 0 to 7, the rows 8 to 71, and the index starts at
  // 72.
  tables.emit_chars = std::string_view(*bytes).substr(0, chars_size);
  tables.emit_rows = std::string_view(*bytes).substr(chars_size, emit.size() * sizeof(Row));
  tables.emit_flat = std::string_view(*bytes).substr(chars_size + emit.size() * sizeof(Row));
  HmmModel model(tables);
  // The views point into the string itself, which stays in place when the model is moved; copies
  // of the model share it.
  model.owned_ = std::move(bytes);
  return model;
}

std::string HmmModel::flat_index(std::string_view emit_chars) {
  const std::size_t count = emit_chars.size() / 4;
  // Row numbers are 16 bits: a larger model is searched instead.
  if (count >= 0xFFFF) return {};
  std::string index((kFlatEnd - kFlatFirst) * 2, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t c = 0;
    std::memcpy(&c, emit_chars.data() + i * 4, 4);
    if (c < kFlatFirst || c >= kFlatEnd) continue;
    // Counting from one leaves the zero fill to mean "no row". If U+4E01 is the second character
    // listed, bytes 2 and 3 hold 2.
    const auto number = static_cast<std::uint16_t>(i + 1);
    std::memcpy(index.data() + (c - kFlatFirst) * 2, &number, 2);
  }
  return index;
}

bool HmmModel::emission(char32_t c, Row& row) const {
  // Inside this range the index alone decides, so a 0 means absent without a search. Other
  // characters, or a model without an index, take the binary search.
  if (c >= kFlatFirst && c < kFlatEnd && !tables_.emit_flat.empty()) {
    std::uint16_t number = 0;
    std::memcpy(&number, tables_.emit_flat.data() + (c - kFlatFirst) * 2, 2);
    if (number == 0) return false;
    // Copied bytewise because a view into a byte block need not be aligned for doubles.
    std::memcpy(row.data(), tables_.emit_rows.data() + (number - 1u) * sizeof(Row), sizeof(Row));
    return true;
  }
  // Binary search over the ascending code points.
  std::size_t low = 0;
  std::size_t high = tables_.emit_chars.size() / 4;
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    std::uint32_t at = 0;
    std::memcpy(&at, tables_.emit_chars.data() + mid * 4, 4);
    if (at < c) {
      low = mid + 1;
    } else if (at > c) {
      high = mid;
    } else {
      std::memcpy(row.data(), tables_.emit_rows.data() + mid * sizeof(Row), sizeof(Row));
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> HmmModel::cut(std::string_view text) const {
  std::vector<std::string_view> out;
  cut_into(text, out);
  return out;
}

void HmmModel::cut_into(std::string_view text, std::vector<std::string_view>& out) const {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t length = 0;
    const char32_t c = decode_at(text, pos, length);
    std::size_t end = pos + length;
    if (is_han(c)) {
      while (end < text.size()) {
        std::size_t l = 0;
        if (!is_han(decode_at(text, end, l))) break;
        end += l;
      }
      // The run holds at least one character, which viterbi relies on when it reads the first and
      // last step.
      viterbi(text.substr(pos, end - pos), out);
    } else if (is_ascii_alnum(c)) {
      while (end < text.size() && is_ascii_alnum(static_cast<unsigned char>(text[end]))) ++end;
      // One decimal part, then a percent sign.
      if (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9') {
        // Only one decimal part joins: "3.14%" stays whole, while "1.2.3" gives "1.2", "." and
        // "3".
        end += 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      }
      if (end < text.size() && text[end] == '%') ++end;
      out.push_back(text.substr(pos, end - pos));
    } else {
      while (end < text.size()) {
        std::size_t l = 0;
        const char32_t next = decode_at(text, end, l);
        if (is_han(next) || is_ascii_alnum(next)) break;
        end += l;
      }
      out.push_back(text.substr(pos, end - pos));
    }
    pos = end;
  }
}

void HmmModel::viterbi(std::string_view run, std::vector<std::string_view>& out) const {
  // One step per character, in one block (the run holds ideographs alone, three bytes or more each).
  struct Step {
    std::array<double, 4> score;
    Row emission;
    std::uint32_t offset;
    std::array<std::uint8_t, 4> from;
    std::uint8_t path;
  };
  SmallBuffer<Step, 16> steps(run.size() / 3 + 1);
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < run.size(); ++n) {
    Step& step = steps[n];
    step.offset = static_cast<std::uint32_t>(pos);
    std::size_t length = 0;
    // A character without a row gets the same floor for all four states, so its emission favours
    // none of them.
    if (!emission(decode_at(run, pos, length), step.emission)) step.emission.fill(kMinLogProb);
    pos += length;
  }
  auto offset = [&](std::size_t t) { return t < n ? steps[t].offset : static_cast<std::uint32_t>(run.size()); };
  const Row& start = tables_.start;
  const std::array<Row, 4>& trans = tables_.trans;
  for (int y = 0; y < 4; ++y) steps[0].score[y] = start[y] + steps[0].emission[y];
  for (std::size_t t = 1; t < n; ++t) {
    for (int y = 0; y < 4; ++y) {
      const double em = steps[t].emission[y];
      int best_prev = -1;
      double best = 0;
      for (int prev : kPrevious[y]) {
        // For S, a previous E at -4 with transition -1 and emission -2 gives -7; a previous S at
        // -3 with transition -3 gives -8. The result is -7, and `from` records E.
        const double p = steps[t - 1].score[prev] + trans[prev][y] + em;
        // Equal scores go to the later state name.
        if (best_prev < 0 || p > best || (p == best && prev > best_prev)) {
          best = p;
          best_prev = prev;
        }
      }
      steps[t].score[y] = best;
      steps[t].from[y] = static_cast<std::uint8_t>(best_prev);
    }
  }
  const std::array<double, 4>& last = steps[n - 1].score;
  // A word cannot stop at B or M, so only S and E may end the run; a tie goes to S.
  int state = last[S] > last[E] ? S : (last[S] == last[E] ? S : E);
  for (std::size_t t = n; t-- > 0;) {
    steps[t].path = static_cast<std::uint8_t>(state);
    // The first step has no predecessor and its `from` is never filled, so it must not be read.
    if (t > 0) state = steps[t].from[state];
  }
  std::size_t begin = 0;
  std::size_t next = 0;
  for (std::size_t t = 0; t < n; ++t) {
    switch (steps[t].path) {
      // B only remembers where a word starts and M adds nothing; the word is emitted at E. For
      // three-byte characters, the path B M E S gives a word of 9 bytes and then one of 3.
      case B: begin = t; break;
      case E:
        out.push_back(run.substr(offset(begin), offset(t + 1) - offset(begin)));
        next = t + 1;
        break;
      case S:
        out.push_back(run.substr(offset(t), offset(t + 1) - offset(t)));
        next = t + 1;
        break;
      default: break;
    }
  }
  if (next < n) out.push_back(run.substr(offset(next)));
}

}  // namespace scrivly::segmenter
