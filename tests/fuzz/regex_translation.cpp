// Regular expressions: a pattern (before the first NUL) translated and compiled, then run over a
// subject (after it, or a fixed text). Matches lie inside the subject in order without
// overlapping, on character boundaries; replacing every match by itself gives the subject back;
// an escaped subject is a pattern that matches exactly the subject.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "platform/regex/regex.h"
#include "platform/text/utf8.h"

using namespace scrivly;

namespace {

constexpr std::string_view kText = "第一章 Chapter 1: 天下大势，分久必合。\nword_boundary 12.5% \t end";

bool on_boundary(std::string_view text, std::size_t offset) {
  return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

void check_matches(const regex::Regex& regex, std::string_view subject, bool valid_utf8) {
  std::size_t previous_end = 0;
  bool first = true;
  for (const regex::Span span : regex.find_all(subject)) {
    fuzz::check(span.start <= span.end && span.end <= subject.size(), "a match lies inside the subject");
    fuzz::check(first || span.start >= previous_end, "matches come in order without overlapping");
    if (valid_utf8) fuzz::check(on_boundary(subject, span.start) && on_boundary(subject, span.end), "a match starts and ends on character boundaries");
    previous_end = span.end;
    first = false;
  }
  const auto same = regex.replace_all(subject, "${0}");
  if (same.ok()) fuzz::check(*same == subject, "replacing each match by itself keeps the subject");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [pattern, given_subject] = fuzz::split_at_nul(fuzz::as_text(data, size));
  const std::string_view subject = given_subject.empty() ? kText : given_subject;
  const bool valid_utf8 = text::is_valid_utf8(subject);
  if (const auto regex = regex::Regex::compile(pattern); regex.ok()) check_matches(*regex, subject, valid_utf8);

  if (!valid_utf8) return 0;
  const auto literal = regex::Regex::compile(regex::escape(subject));
  fuzz::check(literal.ok(), "an escaped text compiles");
  const auto found = literal->find(subject);
  fuzz::check(found && found->start == 0 && found->end == subject.size(), "an escaped text matches itself");
  return 0;
}
