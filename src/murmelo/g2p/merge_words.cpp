#include "murmelo/g2p/merge_words.h"

#include "murmelo/g2p/char_tones.h"
#include "platform/segmenter/han.h"

namespace scrivly::murmelo {
namespace {

using Words = std::vector<TaggedWord>;

bool ordinary(std::string_view tag) { return !(tag.size() == 1 && tag[0] == 'x') && tag != "eng"; }

// `first` extended by `next`, the piece of the text right after it.
std::string_view joined(std::string_view first, std::string_view next) {
  return std::string_view(first.data(), first.size() + next.size());
}

// Each pass below reads the list once, front to back, and writes what it keeps over it: the word
// last kept is the previous word of the next one read, as if each join erased the word it took.
// `keep(kept, next)`, with `kept` the index of the word last kept and `next` the index of the
// next word read, either joins words into w[kept] and returns the index after the last word it
// took, or returns `next` unchanged, and the word there is kept. `moved(to, from)` follows each
// word moved, for lists kept in step with the words.
struct NothingInStep {
  void operator()(std::size_t, std::size_t) const {}
};
template <class Keep, class Moved = NothingInStep>
void compact(Words& w, Keep keep, Moved moved = {}) {
  if (w.empty()) return;
  std::size_t kept = 0;
  for (std::size_t next = 1; next < w.size();) {
    const std::size_t after = keep(kept, next);
    if (after != next) {
      w[kept].slot = kSlotUnknown;
      next = after;
    } else {
      // Until the first join every word stays where it is.
      if (++kept != next) {
        w[kept] = w[next];
        moved(kept, next);
      }
      ++next;
    }
  }
  w.resize(kept + 1);
}

void join_bu(Words& w) {
  compact(w, [&](std::size_t kept, std::size_t next) {
    if (w[kept].word != "不" || !ordinary(w[next].tag)) return next;
    w[kept].word = joined(w[kept].word, w[next].word);
    w[kept].tag = w[next].tag;
    return next + 1;
  });
}

void join_verb_yi_verb(Words& w) {
  compact(w, [&](std::size_t kept, std::size_t next) {
    if (w[next].word != "一" || next + 1 >= w.size() || w[kept].word != w[next + 1].word || w[kept].tag != "v" ||
        !ordinary(w[next + 1].tag))
      return next;
    w[kept].word = joined(joined(w[kept].word, w[next].word), w[next + 1].word);
    w[kept].tag = "v";
    return next + 2;
  });
}

// Appends the next word to the previous one while `joins(previous, next)` holds.
template <class Joins>
void join_into_previous(Words& w, Joins joins) {
  compact(w, [&](std::size_t kept, std::size_t next) {
    if (!joins(w[kept], w[next])) return next;
    w[kept].word = joined(w[kept].word, w[next].word);
    return next + 1;
  });
}

bool two_equal_characters(std::string_view word) {
  if (word.empty()) return false;
  std::size_t length = 0;
  segmenter::decode_at(word, 0, length);
  return word.size() == 2 * length && word.substr(0, length) == word.substr(length);
}

// A word's third tones (not extended).
ThirdTones third_tones(const CharTones& char_tones, const TaggedWord& w) {
  if (!ordinary(w.tag)) return {false, false, false};
  // A word of more than eight bytes has three or more characters: passes 5 and 6 join it with no
  // other word, whatever its tones, and never read them.
  if (w.word.size() > 8) return {false, false, false};
  ThirdTones t;
  bool any = false;
  for (std::size_t pos = 0; pos < w.word.size();) {
    std::size_t length = 0;
    const CharTone tone = char_tones.of(segmenter::decode_at(w.word, pos, length));
    pos += length;
    if (!tone.has_reading) continue;
    const bool third = tone.third;
    if (!any) t.first = third;
    t.last = third;
    t.all = t.all && third;
    any = true;
  }
  return t;
}

// Passes 5 and 6: `tones_join` decides on the two words' third tones, `tones` (one per word)
// are kept in step with the list; a word extended here gets its tones afresh at the end.
template <class ToneTest>
void join_third_tones(const CharTones& char_tones, Words& w, std::vector<ThirdTones>& tones, ToneTest tones_join) {
  for (ThirdTones& t : tones) t.extended = false;
  compact(
      w,
      [&](std::size_t kept, std::size_t next) {
        if (!ordinary(w[next].tag) || !tones_join(tones[kept], tones[next]) || tones[kept].extended ||
            two_equal_characters(w[kept].word) ||
            segmenter::character_count(w[kept].word) + segmenter::character_count(w[next].word) > 3)
          return next;
        w[kept].word = joined(w[kept].word, w[next].word);
        tones[kept].extended = true;
        return next + 1;
      },
      [&](std::size_t to, std::size_t from) { tones[to] = tones[from]; });
  tones.resize(w.size());
  for (std::size_t i = 0; i < w.size(); ++i)
    if (tones[i].extended) tones[i] = third_tones(char_tones, w[i]);
}

bool has_word(const Words& w, std::string_view word) {
  for (const TaggedWord& t : w)
    if (t.word == word) return true;
  return false;
}

}  // namespace

void merge_words(Words& w) {
  std::vector<ThirdTones> tones;
  merge_words(w, tones);
}

void merge_words(Words& w, std::vector<ThirdTones>& tones) {
  // The passes of 不, 一 and 儿 join at such a word of the cut alone; without one they keep
  // every word as it is.
  if (has_word(w, "不")) join_bu(w);
  if (has_word(w, "一")) {
    join_verb_yi_verb(w);
    join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return prev.word == "一" && ordinary(cur.tag); });
  }
  join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return cur.word == prev.word && ordinary(cur.tag); });
  // The readings of a word depend on it and its tag alone, so pass 6 reads the same fresh
  // readings from pass 5's tones.
  const CharTones& char_tones = CharTones::built_in();
  tones.clear();
  for (const TaggedWord& t : w) tones.push_back(third_tones(char_tones, t));
  join_third_tones(char_tones, w, tones, [](const ThirdTones& prev, const ThirdTones& cur) { return prev.all && cur.all; });
  join_third_tones(char_tones, w, tones, [](const ThirdTones& prev, const ThirdTones& cur) { return prev.last && cur.first; });
  if (has_word(w, "儿"))
    join_into_previous(w, [](const TaggedWord& prev, const TaggedWord& cur) { return cur.word == "儿" && ordinary(prev.tag); });
}

}  // namespace scrivly::murmelo
