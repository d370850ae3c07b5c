/*
 * Compiles selectors that must be refused and compares the whole error message with the expected
 * one, then compiles unusual but valid ones that must pass. No document is involved: the
 * selector's text alone decides. The wording counts as behaviour here, so a change to a message in
 * the compiler needs the same change in the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/css/selector.h"

namespace scrivly::css {
namespace {

struct ErrorCase {
  std::string selector;
  std::string message;
};

// Builds the deeply nested selector of the last error case, which would be unreadable written out.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(CompileError, MessagesNameTheFault) {
  const std::vector<ErrorCase> cases = {
      // the text ends too early
      {"", "Unexpected EOL"},
      {"   ", "Unexpected EOL"},
      {"div >", "Unexpected EOL"},
      {"div,", "Unexpected EOL"},
      {"a[", "Unexpected EOL"},
      {"a[href", "Unexpected EOL"},
      {"a[href=", "Unexpected EOL"},
      {"a.", "Unexpected EOL"},
      {"p:", "Unexpected EOL"},
      {"p::", "Unexpected EOL"},
      {":not(", "Unexpected EOL"},
      {"li:nth-child(2", "Unexpected EOL"},
      {"li:nth-child(", "Unexpected EOL"},
      // tokens out of place
      {",div", "Token \",\" was not expected"},
      {"div >> p", "Token \">\" was not expected"},
      {"div)", "Token \")\" was not expected"},
      {"div{", "Token \"{\" was not expected"},
      {"a[href=/x]", "Token \"/\" was not expected"},
      {"a[href='x' q]", "Token \"q\" was not expected"},
      {"a[1]", "Token \"1\" was not expected"},
      {"a[href~'x']", "Token \"~\" was not expected"},
      {"a.\"x\"", "Token \"\\\"x\\\"\" was not expected"},
      {"#1a", "Token \"#1a\" was not expected"},
      {".1", "Token \".1\" was not expected"},
      {"a/**/b", "Token \"b\" was not expected"},
      {".list @li", "Token \"@li\" was not expected"},
      {"div:hover", "Token \"hover\" was not expected"},
      {"p::before", "Token \"before\" was not expected"},
      {":unknown(x)", "Token \"unknown(\" was not expected"},
      {":is()", "Token \")\" was not expected"},
      {":is(li, :hover)", "Token \"hover\" was not expected"},
      {":has()", "Token \")\" was not expected"},
      {"li:nth-child(n+-1)", "Token \"-1\" was not expected"},
      {"li:is(:nth-of-type(n+2):not(:nth-of-type(n+-1)))", "Token \"-1\" was not expected"},
      {"li:nth-child(2n+)", "Token \")\" was not expected"},
      {"li:nth-child(foo)", "Token \"foo\" was not expected"},
      {"li:nth-child(1.5)", "Token \"1.5\" was not expected"},
      {"li:nth-child(+ n)", "Token \"+\" was not expected"},
      {"li:nth-child(2 of li)", "Token \"of\" was not expected"},
      {"li:nth-child(n 2)", "Token \"2\" was not expected"},
      // pseudo-element syntax
      {"p:1", "Expected a ':' token for pseudoelement, got \"1\" instead"},
      {"p: x", "Expected a ':' token for pseudoelement, got \" \" instead"},
      {"p:[x]", "Expected a ':' token for pseudoelement, got \"[\" instead"},
      {"p::1", "Expected identity for pseudoelement, got \"1\" instead"},
      {"p::'x'", "Expected identity for pseudoelement, got \"'x'\" instead"},
      // at-rules
      {"@media", "Invalid @-rule \"media\""},
      {"@text", "Invalid @-rule \"text\""},
      {" @xpath://div", "Invalid @-rule \"xpath\""},
      {"a, @page", "Invalid @-rule \"page\""},
      {"@media screen { a { color: red } }", "The body of an @-rule was invalid"},
      // namespaces
      {"svg|rect", "The qualified name was invalid"},
      {"*|a", "The qualified name was invalid"},
      {"|a", "The qualified name was invalid"},
      {"[xlink|href]", "The qualified name was invalid"},
      {"[*|href]", "The qualified name was invalid"},
      // limits
      {repeat(":not(", 100) + "a" + repeat(")", 100),
       "Unexpected error occurred. Please report this to the developer\nNestingTooDeep(64)"},
  };
  for (const ErrorCase& c : cases) {
    auto result = compile(c.selector);
    // Ends the test at the first selector that compiles by mistake, because there is no error to
    // read after it; a wrong message lets the loop go on.
    ASSERT_FALSE(result.ok()) << c.selector;
    EXPECT_EQ(result.error().message, c.message) << c.selector;
  }
}

TEST(CompileError, ValidSelectorsAtTheEdges) {
  // Near neighbours of the refused forms. Space may stand between the sign and the number in "n-
  // 2", and "|=" in "a[b|=c]" is an operator, not a namespace bar. "\31 0" is an escaped "1",
  // ended by the space, then "0": the type name "10". Relative selectors inside :has() may begin
  // with a combinator, and names of elements and pseudo-classes may be in capitals.
  for (const char* selector : {"li ", " li", "a[href]", "a[href=x i]", "*", "*.a", "a,b", "a , b",
                               ":is(:is(a))", "li:nth-child( +3 )", "li:nth-child(-n- 2)", "li:nth-child(n- 2)",
                               "LI:FIRST-CHILD", ":NOT(a)", "a[b|=c]", "[a='\\\"']", "\\31 0", "a:where(b)",
                               ":has(+ a, ~ b, > c, d)"}) {
    auto result = compile(selector);
    EXPECT_TRUE(result.ok()) << selector << ": " << (result.ok() ? "" : result.error().message);
  }
}

}  // namespace
}  // namespace scrivly::css
