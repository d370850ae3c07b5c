#include "platform/text/wrap.h"

#include <linebreak.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/text/width.h"

namespace scrivly::text {

using detail::is_cjk_ideograph_at;
using detail::Word;

namespace {

constexpr std::int64_t kLinePenalty = 1000;       // each line costs this much: fewer lines are better
constexpr std::int64_t kOverflowPenalty = 2500;   // per column a line is too wide (a cluster wider than the width)
constexpr std::int64_t kShortLastLinePenalty = 25;  // a last line shorter than a quarter of the width

}  // namespace


namespace {

// display_width of a word made only of printable ASCII and CJK ideographs (each a cluster of its
// own, one and two columns), found without the cluster rules; nullopt for any other word.
std::optional<std::size_t> plain_width(std::string_view word) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < word.size();) {
    const auto byte = static_cast<unsigned char>(word[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      width += 1;
      i += 1;
    } else if (i + 2 < word.size() && is_cjk_ideograph_at(word, i)) {
      width += 2;
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return width;
}

// Appends the pieces of the word [start, end) followed by spaces up to space_end, each piece at
// most `width` columns unless one cluster alone is wider.
void add_word(std::string_view text, std::size_t start, std::size_t end, std::size_t space_end, std::size_t width,
              std::vector<Word>& words) {
  const std::string_view word = text.substr(start, end - start);
  const std::optional<std::size_t> plain = plain_width(word);
  const std::size_t word_width = plain ? *plain : display_width(word);
  const std::size_t space_width = space_end - end;
  if (word_width <= width) {
    words.push_back({start, end, word_width, space_end, space_width});
    return;
  }
  std::size_t piece_start = start;
  std::size_t piece_width = 0;
  for_each_grapheme(word, [&](const Grapheme& g) {
    const std::size_t at = start + static_cast<std::size_t>(g.text.data() - word.data());
    if (piece_width > 0 && piece_width + g.width > width) {
      words.push_back({piece_start, at, piece_width, at, 0});
      piece_start = at;
      piece_width = 0;
    }
    piece_width += static_cast<std::size_t>(g.width);
  });
  words.push_back({piece_start, end, piece_width, space_end, space_width});
}

// The words of the paragraph [start, end) of `text`, broken where `breaks` allow.
void paragraph_words(std::string_view text, const char* breaks, std::size_t start, std::size_t end,
                     std::size_t width, std::vector<Word>& words) {
  words.clear();
  std::size_t segment = start;
  for (std::size_t i = start; i < end; ++i) {
    const bool last = i + 1 == end;
    if (!last && breaks[i] != LINEBREAK_ALLOWBREAK && breaks[i] != LINEBREAK_MUSTBREAK) continue;
    std::size_t word_end = i + 1;
    while (word_end > segment && text[word_end - 1] == ' ') --word_end;
    add_word(text, segment, word_end, i + 1, width, words);
    segment = i + 1;
  }
}

// The first k in [lo, hi) for which `holds(k)` is true, `holds` being false and then true over
// that range; hi when it never holds. Steps out from lo, then halves: the cost follows the
// distance to the answer, not the range.
template <class Holds>
std::size_t first_holding(std::size_t lo, std::size_t hi, Holds&& holds) {
  std::size_t step = 1;
  std::size_t below = lo;  // holds(k) is false for every k < below
  while (below < hi) {
    const std::size_t probe = std::min(hi, below + step) - 1;
    if (holds(probe)) {
      hi = probe;
      break;
    }
    below = probe + 1;
    step *= 2;
  }
  while (below < hi) {
    const std::size_t mid = below + (hi - below) / 2;
    if (holds(mid)) {
      hi = mid;
    } else {
      below = mid + 1;
    }
  }
  return hi;
}

}  // namespace

namespace detail {

// Optimal fit over `words`: the cheapest way to break them into lines, each line costing the
// square of its gap (nothing for the last line unless it is very short) plus a fixed amount;
// among equal costs the earliest line starts win. A line holds only the words that fit in the
// width, except a single word wider than it.
//
// The square of the gap makes the choice monotone: once a later start i is cheaper than an
// earlier one k for some end, it stays cheaper for every end after it. So the starts that can
// still win are kept in order, each with the first end it wins, and each end takes the front
// one: a paragraph costs the logarithm of the width per word rather than the width.
void ParagraphBreaker::run(const std::vector<Word>& words, std::size_t width, std::vector<LineRange>& lines) {
  const std::size_t n = words.size();
  std::vector<std::int64_t>& offset = offset_;  // columns before word k, spaces included
  offset.assign(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) {
    offset[k + 1] = offset[k] + static_cast<std::int64_t>(words[k].width + words[k].space_width);
  }
  // Columns of a line that ends with word j - 1, without its spaces (from column 0).
  std::vector<std::int64_t>& ends = ends_;
  ends.assign(n + 1, 0);
  for (std::size_t j = 1; j <= n; ++j) ends[j] = offset[j] - static_cast<std::int64_t>(words[j - 1].space_width);
  auto end_columns = [&](std::size_t j) { return ends[j]; };
  const auto target = static_cast<std::int64_t>(width);
  std::vector<std::int64_t>& cost = cost_;
  cost.assign(n + 1, std::numeric_limits<std::int64_t>::max());
  std::vector<std::size_t>& line_start = line_start_;
  line_start.assign(n + 1, 0);
  cost[0] = 0;
  auto fitting_cost = [&](std::size_t i, std::size_t j) {
    const std::int64_t gap = target - end_columns(j) + offset[i];
    return cost[i] + gap * gap;
  };
  // Start `later` beats start `earlier` for the line ending with word j - 1 once `earlier` does
  // not fit, or once the later line's smaller square gap makes up for its dearer start:
  // with d = offset[later] - offset[earlier], F = end_columns(j) - offset[earlier] and
  // c = cost[earlier] - cost[later], that is d * (2 * (target - F) + d) < c, so
  // F > (2 * d * target + d * d - c) / (2 * d). Gives the F that j must pass, j being past `later`.
  auto beaten_past = [&](std::size_t later, std::size_t earlier) -> std::int64_t {
    const std::int64_t d = offset[later] - offset[earlier];
    if (d > target) return std::numeric_limits<std::int64_t>::min();  // `earlier` never fits
    const std::int64_t cheaper_by = cost[earlier] - cost[later];
    if (d == 0) return cheaper_by > 0 ? std::numeric_limits<std::int64_t>::min() : target;
    const std::int64_t numerator = 2 * d * target + d * d - cheaper_by;
    const std::int64_t divisor = 2 * d;
    if (divisor * target <= numerator) return target;
    // numerator / divisor rounded down: a floating-point guess made exact (cheaper than dividing).
    auto quotient = static_cast<std::int64_t>(static_cast<double>(numerator) / static_cast<double>(divisor));
    while (divisor * quotient > numerator) --quotient;
    while (divisor * (quotient + 1) <= numerator) ++quotient;
    return quotient;
  };
  // The candidates still in the running are candidates[front..].
  std::vector<Candidate>& candidates = candidates_;
  candidates.clear();
  std::size_t front = 0;
  std::size_t first_start = 0;  // the first start whose line to the current end can fit
  for (std::size_t j = 1; j <= n; ++j) {
    // Start j - 1 joins, for the ends it wins before the last line (which is costed apart).
    const std::size_t added = j - 1;
    while (candidates.size() > front) {
      const Candidate back = candidates.back();
      const std::size_t lo = std::max(back.from, j);
      const std::int64_t past = beaten_past(added, back.start);
      const std::int64_t column = past == std::numeric_limits<std::int64_t>::min() ? past : offset[back.start] + past;
      auto beats = [&](std::size_t e) { return end_columns(e) > column; };
      if (lo < n && beats(lo)) {
        candidates.pop_back();
        continue;
      }
      const std::size_t from = first_holding(lo, n, beats);
      if (from < n) candidates.push_back({added, from});
      break;
    }
    if (candidates.size() == front && j < n) candidates.push_back({added, j});

    const std::int64_t columns = end_columns(j);
    while (first_start < j - 1 && columns - offset[first_start] > target) ++first_start;
    if (columns - offset[first_start] > target) {
      // Only a single word wider than the width can overflow: it then stands alone.
      cost[j] = cost[j - 1] + kLinePenalty + (columns - offset[j - 1] - target) * kOverflowPenalty;
      line_start[j] = j - 1;
      continue;
    }
    if (j == n) {
      std::int64_t best = std::numeric_limits<std::int64_t>::max();
      for (std::size_t i = first_start; i < j; ++i) {
        const std::int64_t line_width = columns - offset[i];
        const std::int64_t total = cost[i] + kLinePenalty + (line_width * 4 < target ? kShortLastLinePenalty : 0);
        if (total < best) {
          best = total;
          line_start[j] = i;
        }
      }
      cost[j] = best;
      continue;
    }
    while (candidates.size() > front + 1 && candidates[front + 1].from <= j) ++front;
    const std::size_t best = candidates[front].start;
    cost[j] = fitting_cost(best, j) + kLinePenalty;
    line_start[j] = best;
  }
  const std::size_t first_line = lines.size();
  for (std::size_t j = n; j > 0; j = line_start[j]) {
    lines.push_back({words[line_start[j]].start, words[j - 1].end});
  }
  std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(first_line), lines.end());
}

}  // namespace detail

std::vector<LineRange> wrap_lines(std::string_view text, std::size_t width) {
  return detail::wrap_lines_at(text, width, detail::line_break_opportunities(text).data());
}

namespace detail {

std::vector<LineRange> wrap_lines_at(std::string_view text, std::size_t width, const char* breaks) {
  if (width == 0) width = 1;
  std::vector<LineRange> lines;
  std::vector<Word> words;
  detail::ParagraphBreaker breaker;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    paragraph_words(text, breaks, start, end, width, words);
    if (words.empty()) {
      lines.push_back({start, start});
    } else {
      breaker.run(words, width, lines);
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

}  // namespace detail

std::string fill(std::string_view text, std::size_t width) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const LineRange& line : wrap_lines(text, width)) {
    out.append(text.substr(line.start, line.end - line.start));
    out.push_back('\n');
  }
  out.pop_back();
  return out;
}

}  // namespace scrivly::text
