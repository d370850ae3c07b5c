/*
 * The tests here pin the user-facing text, the debug text and the kind of `BookSourceError`. A
 * table builds errors through the factory functions and compares all three results row by row. Two
 * further tests cover an error built directly from a fault that carries its own debug form, and
 * the numbers and names of the kinds. Callers that match on these strings depend on the exact
 * spelling, down to quotes and escapes.
 */
#include "ruvesta/error/book_source_error.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace scrivly::ruvesta {
namespace {

// One row: an error and what it must report. The two texts differ in quoting: a warning holding a
// quote and a newline displays them raw but shows them escaped in debug form, whereas `other` puts
// its text between the brackets without quotes. A json error mentions line and column only when it
// was given a position.
struct TextCase {
  BookSourceError error;
  BookSourceErrorKind kind;
  std::string display;
  std::string debug;
};

TEST(BookSourceErrorTest, DisplayAndDebugTextsPerVariant) {
  const std::vector<TextCase> cases = {
      {BookSourceError::other("temp is none"), BookSourceErrorKind::OtherError, "temp is none",
       "OtherError(temp is none)"},
      {BookSourceError::warning("say \"hi\"\n"), BookSourceErrorKind::Warning, "say \"hi\"\n",
       "Warning(\"say \\\"hi\\\"\\n\")"},
      {BookSourceError::parse(IntErrorKind::Empty), BookSourceErrorKind::ParseError,
       "cannot parse integer from empty string", "ParseError(ParseIntError { kind: Empty })"},
      {BookSourceError::parse(IntErrorKind::InvalidDigit), BookSourceErrorKind::ParseError,
       "invalid digit found in string", "ParseError(ParseIntError { kind: InvalidDigit })"},
      {BookSourceError::parse(IntErrorKind::PosOverflow), BookSourceErrorKind::ParseError,
       "number too large to fit in target type", "ParseError(ParseIntError { kind: PosOverflow })"},
      {BookSourceError::parse(IntErrorKind::NegOverflow), BookSourceErrorKind::ParseError,
       "number too small to fit in target type", "ParseError(ParseIntError { kind: NegOverflow })"},
      {BookSourceError::json(json::Error("expected value", json::Position{3, 7})), BookSourceErrorKind::Json,
       "expected value at line 3 column 7", "Json(Error(\"expected value\", line: 3, column: 7))"},
      {BookSourceError::json(json::Error("missing field `name`")), BookSourceErrorKind::Json,
       "missing field `name`", "Json(Error(\"missing field `name`\"))"},
      {BookSourceError::http("timed out"), BookSourceErrorKind::Http, "timed out", "Http(\"timed out\")"},
      {BookSourceError::regex("missing ): a(b"), BookSourceErrorKind::Regex, "missing ): a(b",
       "Regex(\"missing ): a(b\")"},
      {BookSourceError::json_path("bad path"), BookSourceErrorKind::JsonPath, "bad path", "JsonPath(\"bad path\")"},
      {BookSourceError::io(IoError::from_errno(ENOENT)),
       BookSourceErrorKind::IO, "No such file or directory (os error 2)",
       "IO(Os { code: 2, kind: NotFound, message: \"No such file or directory\" })"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message, since the checks below are the same for each case.
    SCOPED_TRACE(c.debug);
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_EQ(c.error.display(), c.display);
    EXPECT_EQ(c.error.debug(), c.debug);
  }
}

TEST(BookSourceErrorTest, FacilityDebugFormIsKeptAsGiven) {
  // The fault holds two texts, one for display and one for debug. The second goes between the
  // brackets without added quotes, unlike the text given to `regex` in the table above, which
  // comes out quoted.
  BookSourceError error(RegexFault{FacilityFault{"bad escape", "Error { code: BadEscape }"}});
  EXPECT_EQ(error.display(), "bad escape");
  EXPECT_EQ(error.debug(), "Regex(Error { code: BadEscape })");
}

TEST(BookSourceErrorTest, VariantOrderIsDeclarationOrder) {
  // The eight kinds in the table above fill 0 to 7 exactly, with Json first and Warning last. Code
  // that relies on the numbers would notice a kind moved across either end.
  EXPECT_EQ(static_cast<int>(BookSourceErrorKind::Json), 0);
  EXPECT_EQ(static_cast<int>(BookSourceErrorKind::Warning), 7);
  EXPECT_STREQ(book_source_error_kind_name(BookSourceErrorKind::IO), "IO");
  EXPECT_STREQ(book_source_error_kind_name(BookSourceErrorKind::JsonPath), "JsonPath");
}

}  // namespace
}  // namespace scrivly::ruvesta
