/*
 * Converts mixed text in one pass over its runs, after numbers have been rewritten as words. Each
 * run goes to a branch chosen by the capture group that matched, and every branch appends to the
 * same output string. The branches look at how that string ends to decide on spaces, so runs must
 * be handled in text order. The first error from a Han or Latin run ends the call.
 */
#include "murmelo/front_end/g2p.h"

#include "murmelo/front_end/english.h"
#include "murmelo/front_end/number_words.h"
#include "murmelo/front_end/pinyin_ipa.h"
#include "murmelo/front_end/punctuation.h"
#include "murmelo/g2p/mandarin.h"
#include "platform/regex/regex.h"
#include "platform/segmenter/default/default_segmenter.h"
#include "platform/text/trim.h"

namespace scrivly::murmelo {

namespace {

constexpr std::string_view kNumberPattern = R"(\d+(\.\d+)?)";
// The group numbers are used by g2p: 1 is Han, 2 is Chinese punctuation, 3 is Latin-1. Adding or
// moving a group means changing the get calls there.
constexpr std::string_view kRunPattern =
    R"(([\u4E00-\u9FFF]+)|([，。：·？、！《》（）【】〖〗〔〕“”‘’〈〉…—　]+)|([\u0000-\u00FF]+)+)";
// The two alternatives complement each other, so the tokens cover the whole run and none is empty.
constexpr std::string_view kTokenPattern = R"(\w+|\W+)";

struct Patterns {
  regex::Regex number, run, token;
};

// The patterns are fixed; compiled once.
const Result<Patterns, regex::RegexError>& patterns() {
  // A compile failure is stored as well, so later calls return the same error without trying
  // again.
  static const Result<Patterns, regex::RegexError> compiled = []() -> Result<Patterns, regex::RegexError> {
    SCRIVLY_TRY_ASSIGN(regex::Regex number, regex::Regex::compile(kNumberPattern));
    SCRIVLY_TRY_ASSIGN(regex::Regex run, regex::Regex::compile(kRunPattern));
    SCRIVLY_TRY_ASSIGN(regex::Regex token, regex::Regex::compile(kTokenPattern));
    return Patterns{std::move(number), std::move(run), std::move(token)};
  }();
  return compiled;
}

// The first generation's word segmenter, built once and only read afterwards.
const segmenter::Segmenter& first_generation_segmenter() {
  // Allocated and never deleted, so the segmenter stays usable until the process ends, even while
  // other statics are being destroyed.
  static const segmenter::Segmenter* const segmenter = new segmenter::Segmenter(segmenter::default_segmenter());
  return *segmenter;
}

// Every number replaced by its words.
std::string with_number_words(const regex::Regex& number, std::string_view text) {
  std::string out;
  // End of the last match handled; the text between it and the next match is copied unchanged. A
  // match without words is copied as its digits.
  std::size_t copied = 0;
  for (const regex::Span& match : number.find_all(text)) {
    out += text.substr(copied, match.start - copied);
    const std::string_view digits = text.substr(match.start, match.size());
    std::optional<std::string> words = number_match_words(digits);
    out += words ? std::string_view(*words) : digits;
    copied = match.end;
  }
  out += text.substr(copied);
  return out;
}

bool ends_with_space(const std::string& out) { return !out.empty() && out.back() == ' '; }

// The trimmed view is a prefix of the string, so cutting to its length is enough.
void trim_end(std::string& out) { out.resize(text::trim_white_space_end(out).size()); }

// The output's rules for one Latin-1 run, token by token.
Status<G2PError> append_latin(std::string& out, const regex::Regex& token_pattern, std::string_view run) {
  for (const regex::Span& span : token_pattern.find_all(run)) {
    const std::string_view token = run.substr(span.start, span.size());
    const char c = token.front();
    // The first byte decides for the whole token. A token that starts with a digit is copied as it
    // is. In "don't" the apostrophe forms a token of its own and also goes to word_phonemes.
    const bool is_word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '_' || c == '-';
    if (is_word) {
      const std::string_view trimmed = text::trim_white_space_end(out);
      // Puts a space between closing punctuation and the next word: for "Hi,you" one is added
      // before the phonemes of "you".
      if (!trimmed.empty() && std::string_view("!,.?").find(trimmed.back()) != std::string_view::npos &&
          !ends_with_space(out))
        out.push_back(' ');
      SCRIVLY_TRY_ASSIGN(const std::string phonemes, word_phonemes(token));
      out += phonemes;
    } else if (c == ' ' && ends_with_space(out)) {
      // The output already ends in a space, so the token's leading white space is dropped to avoid
      // doubling it.
      out += text::trim_white_space_start(token);
    } else {
      out += token;
    }
  }
  return Unit{};
}

Status<G2PError> append_han(std::string& out, std::string_view run, bool is_v11, ZhuyinScratch& scratch) {
  const std::string normalized = normalize_punctuation(run);
  if (is_v11) {
    // Separates the zhuyin from whatever precedes it, such as an English word. The first
    // generation's branch below adds spaces only after its words.
    if (!out.empty() && !ends_with_space(out)) out.push_back(' ');
    out += g2p_zhuyin(normalized, scratch);
    out.push_back(' ');
    return Unit{};
  }
  for (std::string_view word : first_generation_segmenter().cut(normalized, true)) {
    SCRIVLY_TRY_ASSIGN(const std::string ipa, han_word_ipa(word));
    out += ipa;
    out.push_back(' ');
  }
  return Unit{};
}

}  // namespace

Result<std::string, G2PError> g2p(std::string_view text, bool is_v11) {
  const Result<Patterns, regex::RegexError>& compiled = patterns();
  if (!compiled) return err(G2PError(compiled.error()));
  // Numbers must be replaced before the text is split: their words are Han characters, so "3个"
  // becomes "三个" and is converted as one run.
  const std::string working = with_number_words(compiled->number, text);
  std::string out;
  ZhuyinScratch scratch;
  for (auto runs = compiled->run.captures_iter(working); std::optional<regex::Captures> run = runs.next();) {
    if (std::optional<std::string_view> han = run->get(1)) {
      SCRIVLY_TRY(append_han(out, *han, is_v11, scratch));
    } else if (std::optional<std::string_view> punctuation = run->get(2)) {
      // Han words leave a trailing space; removing it attaches the punctuation to the word before
      // it.
      trim_end(out);
      out += normalize_punctuation(*punctuation);
      out.push_back(' ');
    } else if (std::optional<std::string_view> latin = run->get(3)) {
      SCRIVLY_TRY(append_latin(out, compiled->token, *latin));
    }
  }
  return std::string(text::trim_white_space(out));
}

}  // namespace scrivly::murmelo
