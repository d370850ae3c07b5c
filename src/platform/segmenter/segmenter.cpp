#include "platform/segmenter/segmenter.h"

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/segmenter/han.h"
#include "platform/segmenter/small_buffer.h"

namespace scrivly::segmenter {
namespace {

// The ASCII characters that the dictionary route may join into words.
constexpr std::array<bool, 128> kJoiningAscii = [] {
  std::array<bool, 128> table{};
  for (char32_t c = 0; c < 128; ++c)
    table[c] = is_ascii_alnum(c) || c == '+' || c == '#' || c == '&' || c == '.' || c == '_' || c == '%' || c == '-';
  return table;
}();

// Characters that the dictionary route may join into words; everything else is cut apart.
bool joins(char32_t c) { return c < 128 ? kJoiningAscii[c] : is_han(c); }

// One block of joinable characters with its route: `best_end` of character i is the exclusive
// end (in characters) of the word that starts there on the most probable route. Made once per
// cut with room for its longest block, and reused for every block.
struct Route {
  struct Cell {
    std::uint32_t offset;    // of the character in the block (for the cell after the last: the block's size)
    char32_t c;
    std::uint32_t best_end;
    std::uint32_t best_slot;  // the table slot of the word to best_end (kSlotNotSought: not sought)
    double best;             // log probability of the best route from here to the block's end
  };
  Route(double log_total, std::size_t text_bytes) : log_total(log_total), cells(text_bytes + 1) {}

  std::uint32_t offset(std::size_t i) const { return cells[i].offset; }

  double log_total;      // of the dictionary's total frequency
  std::size_t size = 0;  // characters in the block
  SmallBuffer<Cell, 160> cells;  // a sentence of up to 160 bytes needs no allocation
};

// A slot that the route did not seek (it probed without the table's steps).
constexpr std::uint32_t kSlotNotSought = kNoSlot - 1;

// std::log of the small frequencies, made once by the same function: most words of a cut have one.
// The large ones of a built-in table come with the table, made by the same function too.
class SmallLogs {
 public:
  SmallLogs() {
    for (std::size_t i = 1; i < kCount; ++i) logs_[i] = std::log(static_cast<double>(i));
  }
  double of(std::int64_t freq, const WordTable& table) const {
    if (freq > 0 && freq < static_cast<std::int64_t>(kCount)) return logs_[static_cast<std::size_t>(freq)];
    double log = 0;
    if (freq >= kLargeFrequency && freq <= std::numeric_limits<std::uint32_t>::max() &&
        table.large_log(static_cast<std::uint32_t>(freq), log))
      return log;
    return std::log(static_cast<double>(freq));
  }

 private:
  static constexpr std::size_t kCount = kLargeFrequency;
  std::array<double, kCount> logs_{};
};

const SmallLogs& small_logs() {
  static const SmallLogs logs;
  return logs;
}

double log_of_total(const WordDictionary& dict) {
  return std::log(static_cast<double>(dict.total() > 0 ? dict.total() : 1));
}

}  // namespace

Segmenter::Segmenter(WordDictionary dictionary, HmmModel model)
    : dictionary_(std::move(dictionary)), model_(std::move(model)), log_total_(log_of_total(dictionary_)) {}

namespace {

void compute_route(const WordDictionary& dict, std::string_view block, Route& route) {
  const std::size_t n = route.size;
  auto& cells = route.cells;
  cells[n].best = 0.0;
  const SmallLogs& logs = small_logs();
  const WordTable& table = dict.table();
  const double log_total = route.log_total;
  // With steps, each longer piece is found from the slot of the piece before it.
  const WordTable* steps = dict.steps_table();
  const WordTable::Steps step_index = steps != nullptr ? steps->steps() : WordTable::Steps{};
  for (std::size_t i = n; i-- > 0;) {
    // The single character is always a candidate; longer dictionary words follow.
    std::int64_t freq = 0;
    const std::string_view single = block.substr(cells[i].offset, cells[i + 1].offset - cells[i].offset);
    std::uint32_t slot = steps != nullptr ? steps->find_character(cells[i].c, single) : kSlotNotSought;
    const Probe first = steps != nullptr ? dict.probe_slot(slot, freq) : dict.probe(single, freq);
    double best_score = logs.of(first == Probe::Word ? freq : 1, table) - log_total + cells[i + 1].best;
    std::size_t best_end = i + 1;
    std::uint32_t best_slot = slot;
    if (first != Probe::Absent) {
      for (std::size_t j = i + 2; j <= n; ++j) {
        Probe p = Probe::Absent;
        if (steps != nullptr) {
          slot = step_index.step(slot, cells[j - 1].c);
          p = dict.probe_slot(slot, freq);
        } else {
          p = dict.probe(block.substr(cells[i].offset, cells[j].offset - cells[i].offset), freq);
        }
        if (p == Probe::Absent) break;
        if (p != Probe::Word) continue;
        const double score = logs.of(freq, table) - log_total + cells[j].best;
        // Equal scores go to the longer word.
        if (score >= best_score) {
          best_score = score;
          best_end = j;
          best_slot = steps != nullptr ? slot : kSlotNotSought;
        }
      }
    }
    cells[i].best = best_score;
    cells[i].best_end = static_cast<std::uint32_t>(best_end);
    cells[i].best_slot = best_slot;
  }
}

// Gives `word` to `out`, with its slot when `out` takes slots.
template <class Out>
void push_word(Out& out, std::string_view word, std::uint32_t slot) {
  if constexpr (requires { out.push_slotted(word, slot); })
    out.push_slotted(word, slot);
  else
    out.push_back(word);
}

// Gives the model's words of `run` to `out`.
template <class Out>
void push_model_words(const HmmModel& model, std::string_view run, Out& out) {
  if constexpr (std::is_same_v<Out, std::vector<std::string_view>>) {
    model.cut_into(run, out);
  } else if constexpr (requires { out.scratch(); }) {
    std::vector<std::string_view>& words = out.scratch();
    words.clear();
    model.cut_into(run, words);
    for (std::string_view word : words) out.push_back(word);
  } else {
    for (std::string_view word : model.cut(run)) out.push_back(word);
  }
}

// Cuts one block of joinable characters along its route, giving each word to `out.push_back`.
template <class Out>
void cut_block(const WordDictionary& dict, const HmmModel* model, std::string_view block, Route& route, Out& out) {
  compute_route(dict, block, route);
  const std::size_t n = route.size;
  auto piece = [&](std::size_t from, std::size_t to) {
    return block.substr(route.offset(from), route.offset(to) - route.offset(from));
  };
  // A pending run of single characters, [run_begin, run_end) in characters.
  std::size_t run_begin = 0;
  std::size_t run_end = 0;
  auto flush = [&]() {
    if (run_begin == run_end) return;
    if (model == nullptr) {
      // Without the model, only runs of ASCII letters and digits stay together.
      std::size_t i = run_begin;
      while (i < run_end) {
        std::size_t j = i + 1;
        if (is_ascii_alnum(route.cells[i].c))
          while (j < run_end && is_ascii_alnum(route.cells[j].c)) ++j;
        out.push_back(piece(i, j));
        i = j;
      }
    } else if (run_end - run_begin == 1) {
      push_word(out, piece(run_begin, run_end), route.cells[run_begin].best_slot);
    } else {
      const std::string_view run = piece(run_begin, run_end);
      if (dict.lookup(run)) {
        for (std::size_t i = run_begin; i < run_end; ++i) push_word(out, piece(i, i + 1), route.cells[i].best_slot);
      } else {
        push_model_words(*model, run, out);
      }
    }
    run_begin = run_end;
  };
  std::size_t i = 0;
  while (i < n) {
    const std::size_t end = route.cells[i].best_end;
    if (end == i + 1) {
      if (run_begin == run_end) run_begin = i;
      run_end = end;
    } else {
      flush();
      push_word(out, piece(i, end), route.cells[i].best_slot);
      run_begin = run_end = end;
    }
    i = end;
  }
  flush();
}

template <class Out>
void cut_text(const WordDictionary& dict, double log_total, const HmmModel* model, std::string_view text, Out& out) {
  Route route(log_total, text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t length = 0;
    char32_t c = decode_at(text, pos, length);
    if (joins(c)) {
      // The block's characters, decoded once for the whole route.
      std::size_t end = pos;
      std::size_t n = 0;
      do {
        route.cells[n].offset = static_cast<std::uint32_t>(end - pos);
        route.cells[n++].c = c;
        end += length;
      } while (end < text.size() && joins(c = decode_at(text, end, length)));
      route.cells[n].offset = static_cast<std::uint32_t>(end - pos);
      route.size = n;
      cut_block(dict, model, text.substr(pos, end - pos), route, out);
      pos = end;
      continue;
    }
    // Other characters stand alone; a carriage return keeps its line feed.
    std::size_t end = pos + length;
    if (c == '\r' && end < text.size() && text[end] == '\n') ++end;
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

// Keeps the first search-mode piece with the fewest characters while the words of a cut come in:
// a word's two-character windows that the dictionary holds, then its three-character ones, then
// the word. A window only counts while it has fewer characters than the piece kept so far.
class ShortestSearchPiece {
 public:
  ShortestSearchPiece(const WordDictionary& dict, std::string_view text) : dict_(dict), shortest_(text) {}

  void push_back(std::string_view word) {
    if (fewest_ <= 1) return;
    character_offsets(word, offsets_);
    const std::vector<std::uint32_t>& offsets = offsets_;
    const std::size_t n = offsets.size() - 1;
    for (std::size_t width : {std::size_t{2}, std::size_t{3}}) {
      if (n <= width || fewest_ <= width) continue;
      for (std::size_t i = 0; i + width <= n; ++i) {
        const std::string_view window = word.substr(offsets[i], offsets[i + width] - offsets[i]);
        if (dict_.lookup(window)) {
          keep(window, width);
          break;
        }
      }
    }
    if (n < fewest_) keep(word, n);
  }
  std::string_view shortest() const { return shortest_; }

 private:
  void keep(std::string_view piece, std::size_t count) {
    shortest_ = piece;
    fewest_ = count;
  }

  const WordDictionary& dict_;
  std::string_view shortest_;
  std::size_t fewest_ = static_cast<std::size_t>(-1);
  std::vector<std::uint32_t> offsets_;  // of the word being read, reused from word to word
};

// Takes the words of a cut with their slots in `table`: the route's own where it found them,
// else searched.
class SlottedWords {
 public:
  SlottedWords(const WordTable& table, std::size_t text_bytes, std::vector<SlottedWord>& out)
      : table_(table), out_(out), text_bytes_(text_bytes) {}

  void push_back(std::string_view word) { out_.push_back({word, table_.find(word)}); }
  void push_slotted(std::string_view word, std::uint32_t slot) {
    out_.push_back({word, slot == kSlotNotSought ? table_.find(word) : slot});
  }
  // Room for the model's words of a run, made once with room for the whole text.
  std::vector<std::string_view>& scratch() {
    if (model_words_.capacity() == 0) model_words_.reserve(text_bytes_ / 3 + 1);
    return model_words_;
  }

 private:
  const WordTable& table_;
  std::vector<SlottedWord>& out_;
  std::size_t text_bytes_;
  std::vector<std::string_view> model_words_;
};

}  // namespace

std::string_view Segmenter::shortest_search_piece(std::string_view text, bool hmm) const {
  ShortestSearchPiece pieces(dictionary_, text);
  cut_text(dictionary_, log_total_, hmm ? &model_ : nullptr, text, pieces);
  return pieces.shortest();
}

std::vector<std::string_view> Segmenter::cut(std::string_view text, bool hmm) const {
  std::vector<std::string_view> out;
  out.reserve(text.size() / 3 + 1);
  cut_text(dictionary_, log_total_, hmm ? &model_ : nullptr, text, out);
  return out;
}

void Segmenter::cut_with_slots(std::string_view text, bool hmm, std::vector<SlottedWord>& out) const {
  out.clear();
  out.reserve(text.size() / 3 + 1);
  SlottedWords words(dictionary_.table(), text.size(), out);
  cut_text(dictionary_, log_total_, hmm ? &model_ : nullptr, text, words);
}

std::vector<std::string_view> Segmenter::cut_for_search(std::string_view text, bool hmm) const {
  std::vector<std::string_view> out;
  std::vector<std::uint32_t> offsets;
  for (std::string_view word : cut(text, hmm)) {
    character_offsets(word, offsets);
    const std::size_t n = offsets.size() - 1;
    for (std::size_t width : {std::size_t{2}, std::size_t{3}}) {
      if (n <= width) continue;
      for (std::size_t i = 0; i + width <= n; ++i) {
        const std::string_view window = word.substr(offsets[i], offsets[i + width] - offsets[i]);
        if (dictionary_.lookup(window)) out.push_back(window);
      }
    }
    out.push_back(word);
  }
  return out;
}

std::int64_t Segmenter::suggest_freq(std::string_view word) const {
  const double total = static_cast<double>(dictionary_.total());
  double share = 1.0;
  for (std::string_view piece : cut(word, false)) {
    const auto entry = dictionary_.lookup(piece);
    share *= static_cast<double>(entry ? entry->freq : 1) / total;
  }
  const auto suggested = static_cast<std::int64_t>(share * static_cast<double>(dictionary_.total())) + 1;
  const auto own = dictionary_.lookup(word);
  const std::int64_t own_freq = own ? own->freq : 1;
  return suggested > own_freq ? suggested : own_freq;
}

void Segmenter::add_word(std::string_view word, std::int64_t freq, std::string_view tag) {
  dictionary_.set_word(word, freq, tag);
  log_total_ = log_of_total(dictionary_);
}

}  // namespace scrivly::segmenter
