/*
 * Rewrites a pattern into RE2's syntax in one pass from left to right and refuses what RE2 cannot
 * express. Translator::run picks a handler by the byte at i_; the handler appends to result_.body,
 * moves i_ on and notes in prev_ what is known of the item just copied. A word boundary is settled
 * from prev_ and a look ahead: it is dropped, replaced by a class that matches nothing, or kept
 * aside as a leading or trailing edge. assemble() then joins body and edges into the final
 * pattern, with each edge as a hidden capturing group.
 */
#include "platform/regex/translate.h"

#include <cstdio>
#include <vector>

#include "platform/regex/unicode_classes.h"
#include "platform/regex/utf8_step.h"
#include "platform/text/hex.h"

namespace scrivly::regex {
namespace {

// A class that matches nothing: a boundary that can never hold.
constexpr std::string_view kNever = "[^\\x{0}-\\x{10FFFF}]";
// How many nested groups a boundary looks into for its neighbour.
constexpr int kMaxGroupLookahead = 8;

// What is known of the character on one side of a word boundary.
enum class Side { Word, NonWord, Unknown, PatternStart, PatternEnd };

Side side_of(char32_t cp) { return is_word_char(cp) ? Side::Word : Side::NonWord; }
bool is_fixed(Side side) { return side == Side::Word || side == Side::NonWord; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

RegexError syntax(std::string message) { return RegexError(RegexErrorKind::Syntax, std::move(message)); }

// Gives a form that works both inside and outside a class: U+00E9 becomes "\x{E9}". The longest,
// "\x{10FFFF}", takes 11 bytes with its terminator.
std::string hex_escape(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
  return buf;
}

// "{n}", "{n,}" or "{n,m}" at `at`: the length and the minimum, or nothing when it is no repetition.
struct Repetition {
  // Counts both braces, so 5 for "{2,3}".
  std::size_t length;
  bool min_zero;
};
std::optional<Repetition> repetition_at(std::string_view p, std::size_t at) {
  if (at >= p.size() || p[at] != '{') return std::nullopt;
  std::size_t i = at + 1;
  std::size_t digits_start = i;
  while (i < p.size() && is_digit(p[i])) ++i;
  // A minimum is required: "{,3}" is no repetition, and run() copies its brace as a literal.
  if (i == digits_start) return std::nullopt;
  // The minimum is zero when no digit other than 0 comes before i: true for "{0,3}" and "{00}",
  // false for "{10}".
  bool min_zero = p.find_first_not_of('0', digits_start) >= i;
  if (i < p.size() && p[i] == ',') {
    ++i;
    while (i < p.size() && is_digit(p[i])) ++i;
  }
  if (i >= p.size() || p[i] != '}') return std::nullopt;
  return Repetition{i + 1 - at, min_zero};
}

// Walks `p` from `from`, stepping over escapes and bracketed classes, and calls `stop(c)` for
// every other byte until it returns true. Gives where it stopped, or npos at the end.
template <class Stop>
std::size_t find_outside_classes(std::string_view p, std::size_t from, Stop stop) {
  bool in_class = false;
  for (std::size_t i = from; i < p.size(); ++i) {
    char c = p[i];
    if (c == '\\') {
      ++i;
    } else if (in_class) {
      if (c == ']') in_class = false;
    } else if (c == '[') {
      in_class = true;
      // A "]" that comes first in a class, also after "^", is a member and does not close it.
      if (i + 1 < p.size() && p[i + 1] == '^') ++i;
      if (i + 1 < p.size() && p[i + 1] == ']') ++i;
    } else if (stop(c)) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Whether the pattern has a "|" outside every group and class.
bool has_top_level_alternation(std::string_view p) {
  int depth = 0;
  return find_outside_classes(p, 0, [&](char c) {
           if (c == '(') ++depth;
           if (c == ')') --depth;
           return c == '|' && depth == 0;
         }) != std::string_view::npos;
}

// Between steps, i_ is the next unread byte, body holds the translation of what came before it,
// and prev_ describes the last item. Handlers must keep the three in step, because word_boundary()
// decides from them.
class Translator {
 public:
  explicit Translator(std::string_view pattern)
      : p_(pattern), top_level_alternation_(has_top_level_alternation(pattern)) {}

  Result<Translation, RegexError> run() {
    while (i_ < p_.size()) {
      char c = p_[i_];
      Status<RegexError> step = Unit{};
      switch (c) {
        case '\\': step = escape_outside_class(); break;
        case '[': step = character_class(); break;
        case '(': step = group_open(); break;
        case ')': group_close(); break;
        case '|':
          copy(1);
          // The item before "|" belongs to another alternative, so it is no neighbour of what
          // follows.
          prev_ = Side::Unknown;
          // Marks just the innermost open group; a "|" outside all groups was already found by the
          // constructor.
          if (!groups_with_alternation_.empty()) groups_with_alternation_.back() = true;
          break;
        case '*': case '?': quantifier(1, true); break;
        case '+': quantifier(1, false); break;
        // These count as items of unknown side, and "^" also ends the pattern's start, so "^\bx"
        // is refused.
        case '.': case '^': case '$': copy(1); atom(Side::Unknown); break;
        case '{':
          if (auto rep = repetition_at(p_, i_)) {
            quantifier(rep->length, rep->min_zero);
          } else {
            literal();
          }
          break;
        default: literal(); break;
      }
      if (!step.ok()) return err(std::move(step).error());
    }
    return std::move(result_);
  }

 private:
  void copy(std::size_t n) {
    result_.body.append(p_.substr(i_, n));
    i_ += n;
  }

  void atom(Side side) {
    prev_ = side;
    at_start_ = false;
  }

  // A group without alternatives ends with its last item, as far as a following boundary cares.
  void group_close() {
    copy(1);
    --depth_;
    // Stays true for a ")" with no open group, which gives an unknown side; the stray parenthesis
    // is copied and left for RE2 to refuse.
    bool alternation = true;
    if (!groups_with_alternation_.empty()) {
      alternation = groups_with_alternation_.back();
      groups_with_alternation_.pop_back();
    }
    atom(alternation ? Side::Unknown : prev_);
  }

  void literal() {
    std::size_t n = char_length_at(p_, i_);
    // Must be read before copy() moves i_.
    Side side = side_of(decode_at(p_, i_));
    copy(n);
    atom(side);
  }

  void quantifier(std::size_t length, bool min_zero) {
    copy(length);
    if (i_ < p_.size() && (p_[i_] == '?' || p_[i_] == '+')) copy(1);  // lazy (or possessive, refused by RE2)
    // An item that may be absent says nothing about the character before a boundary: "a*" gives
    // Unknown, while "a+" still ends in "a" and keeps its side.
    if (min_zero) prev_ = Side::Unknown;
    at_start_ = false;
  }

  // \uXXXX, \u{X...}, \UXXXXXXXX at i_ (pointing at the backslash).
  Result<char32_t, RegexError> unicode_escape() {
    std::size_t fixed = p_[i_ + 1] == 'u' ? 4 : 8;
    std::size_t start = i_ + 2;
    std::size_t end;
    std::size_t next;
    if (start < p_.size() && p_[start] == '{') {
      ++start;
      end = p_.find('}', start);
      if (end == std::string_view::npos) return err(syntax("unclosed Unicode escape"));
      next = end + 1;
    } else {
      end = start + fixed;
      if (end > p_.size()) return err(syntax("incomplete Unicode escape"));
      next = end;
    }
    // At most 8 digits also means the value fits in 32 bits.
    if (end == start || end - start > 8) return err(syntax("invalid Unicode escape"));
    char32_t cp = 0;
    for (std::size_t k = start; k < end; ++k) {
      if (!text::is_hex_digit(p_[k])) return err(syntax("invalid Unicode escape"));
      cp = cp * 16 + static_cast<char32_t>(text::hex_digit_value(p_[k]));
    }
    // Surrogates are not characters and have no valid UTF-8 form, so they are refused along with
    // values past the Unicode range.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return err(syntax("invalid Unicode escape"));
    i_ = next;
    return cp;
  }

  static std::optional<UnicodeClass> shorthand_class(char c) {
    switch (c) {
      case 'd': case 'D': return UnicodeClass::Digit;
      case 's': case 'S': return UnicodeClass::Space;
      case 'w': case 'W': return UnicodeClass::Word;
      default: return std::nullopt;
    }
  }
  static bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

  Status<RegexError> escape_outside_class() {
    if (i_ + 1 >= p_.size()) return err(syntax("trailing \\"));
    char e = p_[i_ + 1];
    if (auto cls = shorthand_class(e)) {
      bool negated = is_upper(e);
      result_.body += negated ? "[^" : "[";
      result_.body += class_items(*cls, false);
      result_.body += ']';
      i_ += 2;
      // "\d" and "\w" lie inside the word set, "\s" and "\W" outside it. "\D" and "\S" hold
      // characters of both kinds and stay Unknown.
      Side side = Side::Unknown;
      if (!negated) side = Side::Word;
      if (*cls == UnicodeClass::Space && !negated) side = Side::NonWord;
      if (*cls == UnicodeClass::Word && negated) side = Side::NonWord;
      atom(side);
      return Unit{};
    }
    if (e == 'b' || e == 'B') return word_boundary(e == 'B');
    // RE2's \C matches one byte, which would cut a character in two.
    if (e == 'C') return err(syntax("\\C (any single byte) is not supported"));
    if (e >= '1' && e <= '9') return err(syntax("backreferences are not supported"));
    if (e == 'k' && i_ + 2 < p_.size() && (p_[i_ + 2] == '<' || p_[i_ + 2] == '{')) {
      return err(syntax("backreferences are not supported"));
    }
    if (e == 'u' || e == 'U') {
      SCRIVLY_TRY_ASSIGN(char32_t cp, unicode_escape());
      result_.body += hex_escape(cp);
      atom(side_of(cp));
      return Unit{};
    }
    if (e == 'Q') {  // literal text up to \E
      // Without "\E" the quote runs to the pattern's end. Its side stays Unknown, so a boundary
      // right after quoted text is refused.
      std::size_t end = p_.find("\\E", i_ + 2);
      std::size_t stop = end == std::string_view::npos ? p_.size() : end + 2;
      copy(stop - i_);
      atom(Side::Unknown);
      return Unit{};
    }
    std::size_t n = 1 + char_length_at(p_, i_ + 1);
    Side side = escape_side(i_);
    copy(n);
    // The name or digits are copied here as part of the escape; left to run(), they would be taken
    // for literals and change prev_.
    if (e == 'p' || e == 'P') copy_property_name();
    if (e == 'x') copy_hex_escape_rest();
    atom(side);
    return Unit{};
  }

  // After "\p" or "\P": "{Name}" or a one-letter name.
  void copy_property_name() {
    if (i_ < p_.size() && p_[i_] == '{') {
      // An unclosed brace takes the rest of the pattern along, and RE2 reports the error.
      std::size_t end = p_.find('}', i_);
      copy(end == std::string_view::npos ? p_.size() - i_ : end + 1 - i_);
    } else if (i_ < p_.size()) {
      copy(char_length_at(p_, i_));
    }
  }

  // After "\x": "{...}" or two hex digits.
  void copy_hex_escape_rest() {
    if (i_ < p_.size() && p_[i_] == '{') {
      std::size_t end = p_.find('}', i_);
      copy(end == std::string_view::npos ? p_.size() - i_ : end + 1 - i_);
    } else {
      std::size_t n = 0;
      while (n < 2 && i_ + n < p_.size() && text::is_hex_digit(p_[i_ + n])) ++n;
      copy(n);
    }
  }

  // The word-ness of the escape at `at` (a backslash) when it stands for one fixed character or a
  // class entirely inside or outside \w.
  Side escape_side(std::size_t at) const {
    if (at + 1 >= p_.size()) return Side::Unknown;
    char e = p_[at + 1];
    switch (e) {
      case 'd': case 'w': return Side::Word;
      case 's': case 'W': return Side::NonWord;
      case 'n': case 't': case 'r': case 'f': case 'v': case 'a': return Side::NonWord;
      case 'x': {
        std::size_t start = at + 2;
        std::size_t end;
        if (start < p_.size() && p_[start] == '{') {
          ++start;
          end = p_.find('}', start);
          if (end == std::string_view::npos) return Side::Unknown;
        } else {
          end = start + 2;
        }
        if (end > p_.size() || end == start) return Side::Unknown;
        char32_t cp = 0;
        for (std::size_t k = start; k < end; ++k) {
          if (!text::is_hex_digit(p_[k])) return Side::Unknown;
          cp = cp * 16 + static_cast<char32_t>(text::hex_digit_value(p_[k]));
          // Tested after each digit, because the braced form has no length limit here and cp could
          // otherwise overflow.
          if (cp > 0x10FFFF) return Side::Unknown;
        }
        return side_of(cp);
      }
      case 'u': case 'U': {
        // unicode_escape() moves i_, so it runs on a throwaway Translator and leaves this one as
        // it is. A malformed escape counts as Unknown here.
        Translator probe(p_);
        probe.i_ = at;
        auto cp = probe.unicode_escape();
        return cp.ok() ? side_of(*cp) : Side::Unknown;
      }
      default:
        if (static_cast<unsigned char>(e) >= 0x80 || !((e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z') || is_digit(e))) {
          return side_of(decode_at(p_, at + 1));  // an escaped punctuation or other literal
        }
        // The letters and digits left over, as in "\A", "\z", "\pL" or "\Q", are not one fixed
        // character.
        return Side::Unknown;
    }
  }

  // The length of the escape at `at`, for looking past it.
  std::size_t escape_length(std::size_t at) const {
    if (at + 1 >= p_.size()) return 1;
    char e = p_[at + 1];
    std::size_t base = 1 + char_length_at(p_, at + 1);
    if ((e == 'x' || e == 'u' || e == 'U' || e == 'p' || e == 'P') && at + base < p_.size() && p_[at + base] == '{') {
      std::size_t end = p_.find('}', at + base);
      return end == std::string_view::npos ? p_.size() - at : end + 1 - at;
    }
    if (e == 'x') return base + 2;
    if (e == 'u') return base + 4;
    if (e == 'U') return base + 8;
    if (e == 'p' || e == 'P') return base + 1;
    return base;
  }

  // What stands right after a boundary that ends at `at`.
  Side side_after(std::size_t at, int nesting = 0) const {
    // At the end with a group still open the pattern is incomplete, so this is not a true pattern
    // end.
    if (at >= p_.size()) return depth_ == 0 ? Side::PatternEnd : Side::Unknown;
    char c = p_[at];
    Side side;
    std::size_t length;
    if (c == '\\') {
      side = escape_side(at);
      length = escape_length(at);
    } else if (c == '(') {
      return side_at_group_start(at, nesting);
    } else if (c == '[' || c == ')' || c == '.' || c == '|' || c == '^' || c == '$' || c == '*' ||
               c == '+' || c == '?' || (c == '{' && repetition_at(p_, at))) {
      // A class is not looked into, and neither is what follows a ")": "(cat\b)" is refused even
      // though the boundary ends the pattern's text.
      return Side::Unknown;
    } else {
      side = side_of(decode_at(p_, at));
      length = char_length_at(p_, at);
    }
    std::size_t next = at + length;
    // An item that may be absent leaves the neighbour open: in "a\b-?b" either "-" or "b" could
    // follow.
    if (next < p_.size()) {
      char q = p_[next];
      if (q == '*' || q == '?') return Side::Unknown;
      if (auto rep = repetition_at(p_, next); rep && rep->min_zero) return Side::Unknown;
    }
    return side;
  }

  // A group that opens at `at` starts with its first item when it has no alternatives and is not
  // optional.
  Side side_at_group_start(std::size_t at, int nesting) const {
    // Bounds the mutual recursion with side_after() on deeply nested groups.
    if (nesting >= kMaxGroupLookahead) return Side::Unknown;
    std::string_view rest = p_.substr(at);
    std::size_t inner;
    if (rest.starts_with("(?:")) {
      inner = at + 3;
    } else if (rest.starts_with("(?<") || rest.starts_with("(?P<")) {
      std::size_t close = p_.find('>', at);
      if (close == std::string_view::npos) return Side::Unknown;
      inner = close + 1;
    } else if (rest.starts_with("(?")) {
      return Side::Unknown;
    } else {
      inner = at + 1;
    }
    // The group's closing parenthesis, unless an alternative comes first.
    int depth = 0;
    // A ")" at depth 0 is the group's own; at a greater depth the test itself steps depth down. In
    // "((a|b)c)" the "|" is at depth 1 and is passed over, so the walk stops at the last ")".
    const std::size_t close = find_outside_classes(p_, inner, [&](char c) {
      if (c == '(') ++depth;
      if (c == ')' && depth-- == 0) return true;
      return c == '|' && depth == 0;
    });
    if (close == std::string_view::npos || p_[close] == '|') return Side::Unknown;
    if (close + 1 < p_.size()) {
      char q = p_[close + 1];
      if (q == '*' || q == '?') return Side::Unknown;
      if (auto rep = repetition_at(p_, close + 1); rep && rep->min_zero) return Side::Unknown;
    }
    Side first = side_after(inner, nesting + 1);
    return is_fixed(first) ? first : Side::Unknown;
  }

  Status<RegexError> word_boundary(bool negated) {
    // Within a group the pattern's start does not count, so there the boundary needs a known item
    // before it.
    Side before = at_start_ && depth_ == 0 ? Side::PatternStart : prev_;
    Side after = side_after(i_ + 2);
    // A boundary takes up no text, so prev_ and at_start_ stay as they are.
    i_ += 2;
    if (is_fixed(before) && is_fixed(after)) {
      // With both sides known the answer is fixed now. In "cat\b-" they differ, so "\b" holds and
      // nothing is written; in "ca\bt" they agree and kNever is written. "\B" is the reverse.
      bool boundary = before != after;
      if (boundary == negated) result_.body += kNever;
      return Unit{};
    }
    if (before == Side::PatternStart && is_fixed(after) && !top_level_alternation_ && !result_.leading) {
      result_.leading = edge(after, negated);
      // Recorded because flags may already be in the body: in "(?i)\bcat" the edge goes in at
      // offset 4, after them.
      result_.leading_at = result_.body.size();
      return Unit{};
    }
    // No item may follow here, as side_after() gives PatternEnd just when the boundary is the last
    // thing in the pattern.
    if (is_fixed(before) && after == Side::PatternEnd && !top_level_alternation_) {
      result_.trailing = edge(before, negated);
      return Unit{};
    }
    return err(syntax(
        "a Unicode word boundary (\\b or \\B) must stand between characters whose word class is known "
        "(a literal character, \\w, \\d, \\W or \\s), or at the start or end of a pattern without a top-level |"));
  }

  // The neighbour a boundary needs next to a character of the `inner` side.
  static EdgeBoundary edge(Side inner, bool negated) {
    // \b wants the opposite class, \B the same; the text's edge counts as a non-word character.
    bool neighbour_is_word = negated ? inner == Side::Word : inner != Side::Word;
    // "\bcat" needs a non-word neighbour and so also accepts the text's edge; "\Bcat" and "\b-"
    // need a word character and do not.
    return EdgeBoundary{class_items(UnicodeClass::Word, !neighbour_is_word), !neighbour_is_word};
  }

  Status<RegexError> character_class() {
    copy(1);
    if (i_ < p_.size() && p_[i_] == '^') copy(1);
    if (i_ < p_.size() && p_[i_] == ']') copy(1);
    while (i_ < p_.size() && p_[i_] != ']') {
      if (p_[i_] == '\\') {
        if (i_ + 1 >= p_.size()) return err(syntax("trailing \\"));
        char e = p_[i_ + 1];
        if (auto cls = shorthand_class(e)) {
          // Inside a class a "^" would negate the whole class, so the complement of "\D", "\S" or
          // "\W" comes from class_items itself.
          result_.body += class_items(*cls, is_upper(e));
          i_ += 2;
        } else if (e == 'u' || e == 'U') {
          SCRIVLY_TRY_ASSIGN(char32_t cp, unicode_escape());
          result_.body += hex_escape(cp);
        } else {
          // Copies the escaped character with its backslash, so that "\]" does not end the loop.
          copy(1 + char_length_at(p_, i_ + 1));
        }
      } else if (p_.substr(i_, 2) == "[:") {
        // A class such as "[:alpha:]" is copied whole, or its "]" would end the loop too soon.
        // Without a ":]" the "[" is an ordinary member.
        std::size_t end = p_.find(":]", i_ + 2);
        copy(end == std::string_view::npos ? 1 : end + 2 - i_);
      } else {
        copy(char_length_at(p_, i_));
      }
    }
    if (i_ >= p_.size()) return err(syntax("missing ]: " + std::string(p_)));
    copy(1);
    // The side is Unknown whatever the members are, so "[a-z]\b" is refused.
    atom(Side::Unknown);
    return Unit{};
  }

  Status<RegexError> group_open() {
    std::string_view rest = p_.substr(i_);
    // Tested first, because "(?<=" and "(?<!" also begin with "(?<", which is rewritten as a named
    // group below.
    if (rest.starts_with("(?=") || rest.starts_with("(?!") || rest.starts_with("(?<=") || rest.starts_with("(?<!")) {
      return err(syntax("look-around, including look-ahead and look-behind, is not supported"));
    }
    if (rest.starts_with("(?P=") || rest.starts_with("(?P>")) return err(syntax("backreferences are not supported"));
    if (rest.starts_with("(?<")) {
      result_.body += "(?P<";
      i_ += 3;
    } else if (rest.starts_with("(?") && !rest.starts_with("(?P<")) {
      // Flags: "(?i)" changes the flags and is no group; "(?i:" opens a group.
      std::size_t end = rest.find_first_of(":)", 2);
      // Returns without touching depth_, prev_ or at_start_, so in "(?i)\bcat" the boundary still
      // stands at the pattern's start.
      if (end != std::string_view::npos && rest[end] == ')') {
        copy(end + 1);
        return Unit{};
      }
      copy(end == std::string_view::npos ? rest.size() : end + 1);
    } else {
      copy(1);
    }
    ++depth_;
    // Paired with the pop in group_close(), just as depth_ goes up here and down there.
    groups_with_alternation_.push_back(false);
    // The item before the group is not carried into it, so "a(\b-)" is refused.
    prev_ = Side::Unknown;
    at_start_ = false;
    return Unit{};
  }

  std::string_view p_;
  bool top_level_alternation_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::vector<bool> groups_with_alternation_;  // one entry per open group
  // Stays true through flag settings such as "(?i)" and through boundaries; items and group
  // openings clear it.
  bool at_start_ = true;
  // Unknown whenever the item could be absent or could end in either kind of character.
  Side prev_ = Side::Unknown;
  Translation result_;
};

}  // namespace

Result<Translation, RegexError> translate(std::string_view pattern) { return Translator(pattern).run(); }

// With N for the non-word items, "\bcat\b" becomes "(?:\A|([N]))cat(?:([N])|\z)", or
// "([N])cat(?:([N])|\z)" when text_start_possible is false. The groups capture the neighbour that
// was consumed, so that CompiledPattern::search can cut it off the match.
std::string assemble(const Translation& t, bool text_start_possible) {
  std::string out;
  // The brackets and anchors around the items of one edge take at most 11 bytes, so 16 is enough.
  out.reserve(t.body.size() + (t.leading ? t.leading->class_items.size() + 16 : 0) +
              (t.trailing ? t.trailing->class_items.size() + 16 : 0));
  std::string_view body = t.body;
  if (t.leading) {
    out.append(body.substr(0, t.leading_at));
    bool with_start = t.leading->text_edge_allowed && text_start_possible;
    out += with_start ? "(?:\\A|([" : "([";
    out += t.leading->class_items;
    out += with_start ? "]))" : "])";
    out.append(body.substr(t.leading_at));
  } else {
    out.append(body);
  }
  if (t.trailing) {
    // Needs no counterpart to text_start_possible, since searches run to the end of the text.
    bool with_end = t.trailing->text_edge_allowed;
    out += with_end ? "(?:([" : "([";
    out += t.trailing->class_items;
    out += with_end ? "])|\\z)" : "])";
  }
  return out;
}

}  // namespace scrivly::regex
