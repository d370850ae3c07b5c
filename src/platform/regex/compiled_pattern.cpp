/*
 * Compiles patterns into RE2 programs and searches text with them, keeping the hidden groups for
 * edge word boundaries out of what callers see. compile() translates the pattern, builds one or
 * two programs and records which hidden groups they have. search() uses that record to choose the
 * program and the start offset, then trims the match and renumbers the groups.
 */
#include "platform/regex/compiled_pattern.h"

#include "platform/regex/translate.h"
#include "platform/regex/utf8_step.h"

namespace scrivly::regex {
namespace {

RE2::Options engine_options() {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  options.set_longest_match(false);
  options.set_log_errors(false);
  options.set_case_sensitive(true);
  options.set_dot_nl(false);
  options.set_never_nl(false);
  return options;
}

Result<std::unique_ptr<RE2>, RegexError> build(const std::string& re2_pattern) {
  auto program = std::make_unique<RE2>(re2_pattern, engine_options());
  if (program->ok()) return program;
  // RE2 reports a program over its memory budget with its own code; every other failure counts as
  // a syntax error.
  RegexErrorKind kind = program->error_code() == RE2::ErrorPatternTooLarge ? RegexErrorKind::CompiledTooBig
                                                                             : RegexErrorKind::Syntax;
  return err(RegexError(kind, program->error()));
}

}  // namespace

Result<std::shared_ptr<const CompiledPattern>, RegexError> CompiledPattern::compile(std::string_view pattern) {
  SCRIVLY_TRY_ASSIGN(Translation translation, translate(pattern));
  std::shared_ptr<CompiledPattern> compiled(new CompiledPattern());
  compiled->source_ = std::string(pattern);
  SCRIVLY_TRY_ASSIGN(compiled->program_, build(assemble(translation, true)));
  // A search from offset 1 steps back to 0, where "\A" would hold and yield a match that starts
  // before "from": "\ba" in "aa" would give 0..1 again. The second program leaves that alternative
  // out.
  if (translation.leading && translation.leading->text_edge_allowed) {
    SCRIVLY_TRY_ASSIGN(compiled->later_program_, build(assemble(translation, false)));
  }
  compiled->leading_group_ = translation.leading.has_value();
  compiled->trailing_group_ = translation.trailing.has_value();
  compiled->program_groups_ = compiled->program_->NumberOfCapturingGroups();
  // The leading hidden group is number 1 and the trailing one has the highest number. "\b(\w+)\b"
  // compiles to 3 groups, of which 1 is the user's, at RE2 index 2.
  std::size_t hidden = (compiled->leading_group_ ? 1 : 0) + (compiled->trailing_group_ ? 1 : 0);
  compiled->user_groups_ = static_cast<std::size_t>(compiled->program_groups_) - hidden;
  std::size_t offset = compiled->leading_group_ ? 1 : 0;
  for (const auto& [name, index] : compiled->program_->NamedCapturingGroups()) {
    compiled->names_.emplace(name, static_cast<std::size_t>(index) - offset);
  }
  return std::shared_ptr<const CompiledPattern>(std::move(compiled));
}

std::optional<std::size_t> CompiledPattern::group_index(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) return std::nullopt;
  return it->second;
}

// Asks for no submatches, so the hidden groups need no correction here.
bool CompiledPattern::is_match(std::string_view text) const {
  re2::StringPiece piece(text.data() ? text.data() : "", text.size());
  return program_->Match(piece, 0, piece.size(), RE2::UNANCHORED, nullptr, 0);
}

std::optional<std::vector<std::optional<Span>>> CompiledPattern::search(std::string_view text, std::size_t from,
                                                                        bool want_groups) const {
  if (from > text.size()) return std::nullopt;
  // RE2 marks a group that took no part with a null pointer, so a null text must become "" or an
  // empty match in it would look absent.
  re2::StringPiece piece(text.data() ? text.data() : "", text.size());
  // A leading boundary consumes the character before the match, so start one character early.
  std::size_t start = from;
  const RE2* program = program_.get();
  if (leading_group_ && from > 0) {
    start = previous_char_start(text, from);
    if (later_program_) program = later_program_.get();
  }
  // The trailing group comes last, so reading it means fetching all groups; a leading group alone
  // needs just group 1.
  int wanted = want_groups || trailing_group_ ? program_groups_ : (leading_group_ ? 1 : 0);
  std::vector<re2::StringPiece> found(static_cast<std::size_t>(wanted) + 1);
  if (!program->Match(piece, start, piece.size(), RE2::UNANCHORED, found.data(), wanted + 1)) return std::nullopt;

  auto span_of = [&](const re2::StringPiece& s) -> std::optional<Span> {
    if (s.data() == nullptr) return std::nullopt;
    std::size_t begin = static_cast<std::size_t>(s.data() - piece.data());
    return Span{begin, begin + s.size()};
  };
  Span whole = *span_of(found[0]);
  // Cuts the consumed neighbours off. For "\bcat\b" in "a cat." RE2 matches 1..6 with hidden
  // groups 1..2 and 5..6, which leaves 2..5. A hidden group that took no part means the text's
  // edge matched, and that end stays.
  if (leading_group_) {
    if (auto consumed = span_of(found[1])) whole.start = consumed->end;
  }
  if (trailing_group_) {
    if (auto consumed = span_of(found[static_cast<std::size_t>(program_groups_)])) whole.end = consumed->start;
  }
  std::vector<std::optional<Span>> groups;
  groups.reserve(want_groups ? user_groups_ + 1 : 1);
  groups.push_back(whole);
  if (want_groups) {
    std::size_t offset = leading_group_ ? 1 : 0;
    for (std::size_t i = 1; i <= user_groups_; ++i) groups.push_back(span_of(found[i + offset]));
  }
  return groups;
}

}  // namespace scrivly::regex
