/*
 * Parses selector text by recursive descent over a token vector built whole before the first step.
 * Control runs from the list to its complex selectors, their compounds and the single tests, and
 * comes back to the list for the argument of :not(), :is(), :where() and :has(). The methods share
 * one cursor, which only moves forward: each looks at the current token, consumes what it accepts
 * and otherwise returns an error that ends the whole parse. Nothing is retried, so a choice
 * between two forms is made by looking ahead before consuming.
 */
#include "platform/css/parser.h"

#include <algorithm>
#include <limits>

#include "platform/base/debug_text.h"
#include "platform/css/tokenizer.h"

namespace scrivly::css {
namespace {

// Bounds the recursion from functional_pseudo_class() back into selector_list(), and so the stack
// used. 64 nested levels parse; the 65th fails.
constexpr int kMaxNesting = 64;

SelectorError failure(std::string message) { return SelectorError{std::move(message)}; }

// The end of the text has no characters to quote, so it gets a message of its own.
SelectorError unexpected(const Token& token) {
  if (token.type == TokenType::End) return failure("Unexpected EOL");
  return failure("Token " + debug_quote(render_token(token)) + " was not expected");
}

SelectorError invalid_qualified_name() { return failure("The qualified name was invalid"); }

// Only the bytes A to Z change, so multi-byte UTF-8 characters pass through untouched.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// Saturating arithmetic keeps huge An+B values harmless.
std::int64_t saturate_negate(std::int64_t v) {
  // The minimum has no positive counterpart in 64 bits; negating it would overflow, so it becomes
  // the maximum.
  return v == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -v;
}

// Decides where a list ends and how its selectors may begin: Top runs to the end of the text, the
// other two stop at ")", and Relative also lets each selector start with a combinator.
enum class ListContext { Top, Nested, Relative };

struct AnB {
  std::int64_t a = 0;
  std::int64_t b = 0;
};

// Good for one parse, since the cursor and the depth are never reset.
class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(tokenize(text)) {}

  Result<SelectorList, SelectorError> parse() {
    SCRIVLY_TRY_ASSIGN(SelectorList list, selector_list(ListContext::Top));
    return list;
  }

 private:
  const Token& peek(std::size_t ahead = 0) const {
    // Looking past the end yields the last token again. This needs at least one token, as size() -
    // 1 would wrap on an empty vector.
    return tokens_[std::min(index_ + ahead, tokens_.size() - 1)];
  }
  const Token& take() {
    const Token& token = tokens_[index_];
    // The cursor stays on the last token, so taking at the end repeats it.
    if (index_ + 1 < tokens_.size()) ++index_;
    return token;
  }
  bool skip_whitespace() {
    bool any = false;
    while (peek().type == TokenType::Whitespace) {
      take();
      any = true;
    }
    return any;
  }

  Status<SelectorError> expect_close_paren() {
    skip_whitespace();
    if (peek().type != TokenType::CloseParen) return err(unexpected(peek()));
    take();
    return Unit{};
  }

  // Leaves the closing ")" for the caller to take. A comma commits to another selector, so "a,"
  // fails with the end-of-text error and "a,,b" on the second comma.
  Result<SelectorList, SelectorError> selector_list(ListContext context) {
    SelectorList list;
    skip_whitespace();
    while (true) {
      if (context == ListContext::Top && peek().type == TokenType::AtKeyword) return err(at_rule_error());
      SCRIVLY_TRY_ASSIGN(ComplexSelector complex, complex_selector(context == ListContext::Relative));
      list.selectors.push_back(std::move(complex));
      skip_whitespace();
      const Token& next = peek();
      if (next.type == TokenType::Comma) {
        take();
        skip_whitespace();
        continue;
      }
      bool at_end = context == ListContext::Top ? next.type == TokenType::End : next.type == TokenType::CloseParen;
      if (!at_end) return err(unexpected(next));
      return list;
    }
  }

  // A selector that begins with an at-keyword reads as an at-rule, which has no place here.
  SelectorError at_rule_error() const {
    // The "{" may stand anywhere after the at-keyword; its presence only selects the message.
    for (std::size_t i = index_; i < tokens_.size(); ++i)
      if (tokens_[i].type == TokenType::OpenCurly) return failure("The body of an @-rule was invalid");
    return failure("Invalid @-rule " + debug_quote(peek().value));
  }

  // "|" is included so that "a |b" reaches compound() and gets the qualified name error instead of
  // the one for an unexpected token.
  static bool starts_compound(const Token& t) {
    return t.type == TokenType::Ident || t.type == TokenType::Hash || t.type == TokenType::OpenSquare ||
           t.type == TokenType::Colon || t.is_delim('*') || t.is_delim('.') || t.is_delim('|');
  }

  // Leaves `combinator` as it was when returning false; callers rely on this to keep their preset
  // Descendant.
  static bool combinator_of(const Token& t, Combinator& combinator) {
    if (t.is_delim('>')) combinator = Combinator::Child;
    else if (t.is_delim('+')) combinator = Combinator::NextSibling;
    else if (t.is_delim('~')) combinator = Combinator::SubsequentSibling;
    else return false;
    return true;
  }

  // For "ul > li a" the compounds are ul, li, a and the combinators Child, Descendant: always one
  // combinator fewer than compounds.
  Result<ComplexSelector, SelectorError> complex_selector(bool relative) {
    ComplexSelector complex;
    if (relative && combinator_of(peek(), complex.leading)) {
      take();
      skip_whitespace();
    }
    SCRIVLY_TRY_ASSIGN(Compound first, compound());
    complex.compounds.push_back(std::move(first));
    while (true) {
      bool spaced = skip_whitespace();
      Combinator combinator = Combinator::Descendant;
      if (combinator_of(peek(), combinator)) {
        // White space is a descendant combinator only when a compound follows it: in "a , b" it is
        // mere padding. Without white space a new compound cannot begin either, so "a*" ends here
        // and the list rejects the "*".
        take();
        skip_whitespace();
      } else if (!spaced || !starts_compound(peek())) {
        return complex;
      }
      SCRIVLY_TRY_ASSIGN(Compound next, compound());
      complex.combinators.push_back(combinator);
      complex.compounds.push_back(std::move(next));
    }
  }

  Result<Compound, SelectorError> compound() {
    Compound compound;
    // Needed beside `tests` because "*" adds no test: an empty list is a valid universal selector,
    // while having consumed nothing is an error.
    bool any = false;
    const Token& first = peek();
    if (first.type == TokenType::Ident || first.is_delim('*')) {
      if (peek(1).is_delim('|')) return err(invalid_qualified_name());
      if (first.type == TokenType::Ident) compound.tests.emplace_back(TypeTest{first.value, ascii_lower(first.value)});
      take();
      any = true;
    } else if (first.is_delim('|')) {
      return err(invalid_qualified_name());
    }
    while (true) {
      const Token& t = peek();
      if (t.type == TokenType::Hash) {
        // "#1a" is a Hash token, but its name cannot start an identifier, so it is no id selector.
        if (!t.hash_is_id) return err(unexpected(t));
        compound.tests.emplace_back(IdTest{t.value});
        take();
      } else if (t.is_delim('.')) {
        take();
        const Token& name = peek();
        if (name.type != TokenType::Ident) return err(unexpected(name));
        compound.tests.emplace_back(ClassTest{name.value});
        take();
      } else if (t.type == TokenType::OpenSquare) {
        take();
        SCRIVLY_TRY_ASSIGN(AttributeTest test, attribute());
        compound.tests.emplace_back(std::move(test));
      } else if (t.type == TokenType::Colon) {
        take();
        // Appends to the compound itself, as one pseudo-class may add two tests.
        SCRIVLY_TRY(pseudo_class(compound));
      } else {
        break;
      }
      any = true;
    }
    if (!any) return err(unexpected(peek()));
    return compound;
  }

  // Entered after "[" and consumes through "]".
  Result<AttributeTest, SelectorError> attribute() {
    AttributeTest test;
    skip_whitespace();
    const Token& name = peek();
    if (name.is_delim('*') || name.is_delim('|')) return err(invalid_qualified_name());
    if (name.type != TokenType::Ident) return err(unexpected(name));
    test.name = name.value;
    test.lower_name = ascii_lower(name.value);
    take();
    if (peek().is_delim('|')) return err(invalid_qualified_name());
    skip_whitespace();
    const Token& op = peek();
    switch (op.type) {
      // Without an operator the test keeps its default, Exists.
      case TokenType::CloseSquare: take(); return test;
      case TokenType::IncludeMatch: test.op = AttributeOp::Includes; break;
      case TokenType::DashMatch: test.op = AttributeOp::DashMatch; break;
      case TokenType::PrefixMatch: test.op = AttributeOp::Prefix; break;
      case TokenType::SuffixMatch: test.op = AttributeOp::Suffix; break;
      case TokenType::SubstringMatch: test.op = AttributeOp::Substring; break;
      default:
        // "=" has no token type of its own and arrives as a delimiter.
        if (!op.is_delim('=')) return err(unexpected(op));
        test.op = AttributeOp::Equals;
    }
    take();
    skip_whitespace();
    const Token& value = peek();
    // An unquoted value must be an identifier: [a=1] is refused, [a="1"] accepted.
    if (value.type != TokenType::Ident && value.type != TokenType::String) return err(unexpected(value));
    test.value = value.value;
    take();
    skip_whitespace();
    if (peek().type == TokenType::Ident) {
      std::string flag = ascii_lower(peek().value);
      if (flag == "i") test.value_case = ValueCase::Insensitive;
      else if (flag == "s") test.value_case = ValueCase::Sensitive;
      else return err(unexpected(peek()));
      take();
      skip_whitespace();
    }
    if (peek().type != TokenType::CloseSquare) return err(unexpected(peek()));
    take();
    return test;
  }

  Status<SelectorError> pseudo_class(Compound& compound) {
    const Token& t = peek();
    if (t.type == TokenType::Ident) {
      SCRIVLY_TRY(plain_pseudo_class(t, compound));
      take();
      return Unit{};
    }
    if (t.type == TokenType::Function) return functional_pseudo_class(compound);
    if (t.type == TokenType::Colon) {
      // Every path after a second colon is an error; "::before" is reported as an unexpected
      // "before".
      take();
      const Token& name = peek();
      if (name.type == TokenType::Ident || name.type == TokenType::End) return err(unexpected(name));
      return err(failure("Expected identity for pseudoelement, got " + debug_quote(render_token(name)) + " instead"));
    }
    if (t.type == TokenType::End) return err(unexpected(t));
    return err(failure("Expected a ':' token for pseudoelement, got " + debug_quote(render_token(t)) + " instead"));
  }

  static Status<SelectorError> plain_pseudo_class(const Token& t, Compound& compound) {
    std::string name = ascii_lower(t.value);
    // a = 0 and b = 1 select position 1 alone. The only-* forms add this test from both ends,
    // since an element that is first and last has no siblings that count.
    auto nth = [&](NthKind kind) { compound.tests.emplace_back(NthTest{kind, 0, 1}); };
    if (name == "first-child") nth(NthKind::Child);
    else if (name == "last-child") nth(NthKind::LastChild);
    else if (name == "only-child") nth(NthKind::Child), nth(NthKind::LastChild);
    else if (name == "first-of-type") nth(NthKind::OfType);
    else if (name == "last-of-type") nth(NthKind::LastOfType);
    else if (name == "only-of-type") nth(NthKind::OfType), nth(NthKind::LastOfType);
    else if (name == "empty") compound.tests.emplace_back(EmptyTest{});
    else if (name == "root") compound.tests.emplace_back(RootTest{});
    else return err(unexpected(t));
    return Unit{};
  }

  Status<SelectorError> functional_pseudo_class(Compound& compound) {
    const Token& function = peek();
    std::string name = ascii_lower(function.value);
    NthKind nth_kind = NthKind::Child;
    bool is_nth = true;
    if (name == "nth-child") nth_kind = NthKind::Child;
    else if (name == "nth-last-child") nth_kind = NthKind::LastChild;
    else if (name == "nth-of-type") nth_kind = NthKind::OfType;
    else if (name == "nth-last-of-type") nth_kind = NthKind::LastOfType;
    else is_nth = false;

    LogicalKind logical = LogicalKind::Is;
    if (!is_nth) {
      if (name == "not") logical = LogicalKind::Not;
      else if (name == "is" || name == "where") logical = LogicalKind::Is;
      else if (name == "has") logical = LogicalKind::Has;
      else return err(unexpected(function));
    }
    take();
    if (is_nth) {
      SCRIVLY_TRY_ASSIGN(AnB anb, an_plus_b());
      SCRIVLY_TRY(expect_close_paren());
      compound.tests.emplace_back(NthTest{nth_kind, anb.a, anb.b});
      return Unit{};
    }
    // Counts open logical functions only; An+B arguments cannot nest.
    if (++depth_ > kMaxNesting)
      return err(failure("Unexpected error occurred. Please report this to the developer\n"
                         "NestingTooDeep(" + std::to_string(kMaxNesting) + ")"));
    SCRIVLY_TRY_ASSIGN(SelectorList list,
                       selector_list(logical == LogicalKind::Has ? ListContext::Relative : ListContext::Nested));
    // Skipped when the list fails, which does no harm because the parse is then over.
    --depth_;
    SCRIVLY_TRY(expect_close_paren());
    compound.tests.emplace_back(LogicalTest{logical, std::make_shared<const SelectorList>(std::move(list))});
    return Unit{};
  }

  // An+B: odd, even, an integer, or a*n with an optional signed offset, in the token forms
  // the CSS syntax allows ("2n+1" is a dimension and a signed number, "n-1" one identifier).
  Result<AnB, SelectorError> an_plus_b() {
    skip_whitespace();
    const Token& t = peek();
    if (t.type == TokenType::Number) {
      if (!t.integer) return err(unexpected(t));
      take();
      // With a = 0 just position b remains. A number without an integer value, such as 2.5, was
      // refused above.
      return AnB{0, *t.integer};
    }
    if (t.type == TokenType::Ident) {
      std::string value = ascii_lower(t.value);
      if (value == "odd" || value == "even") {
        take();
        return AnB{2, value == "odd" ? 1 : 0};
      }
      // "-n+3" arrives as the identifier "-n" and the number +3, giving a = -1 and b = 3.
      if (value.starts_with('-')) return n_and_offset(t, -1, std::string_view(value).substr(1));
      return n_and_offset(t, 1, value);
    }
    if (t.type == TokenType::Dimension) {
      if (!t.integer) return err(unexpected(t));
      return n_and_offset(t, *t.integer, ascii_lower(t.value));
    }
    // "+" is never part of an identifier, so "+n" is two tokens. They must touch, and a second
    // sign as in "+-n" is refused.
    if (t.is_delim('+') && peek(1).type == TokenType::Ident && !peek(1).value.starts_with('-')) {
      take();
      const Token& ident = peek();
      return n_and_offset(ident, 1, ascii_lower(ident.value));
    }
    return err(unexpected(t));
  }

  // `rest` is what follows the coefficient: "n", "n-" or "n-<digits>".
  Result<AnB, SelectorError> n_and_offset(const Token& t, std::int64_t a, std::string_view rest) {
    if (rest.empty() || rest[0] != 'n') return err(unexpected(t));
    // `t` still refers to the consumed token, so later errors can name it.
    take();
    if (rest == "n") {
      SCRIVLY_TRY_ASSIGN(std::int64_t b, signed_offset());
      return AnB{a, b};
    }
    // The minus sign is already inside this token, so "2n- 1" needs an unsigned number next and
    // yields b = -1.
    if (rest == "n-") {
      SCRIVLY_TRY_ASSIGN(std::int64_t b, signless_integer());
      return AnB{a, saturate_negate(b)};
    }
    // `rest` has at least two characters here, since "n" alone returned above. "2n-12" is one
    // dimension with unit "n-12", giving a = 2, b = -12.
    std::string_view digits = rest.substr(2);
    if (rest[1] != '-' || digits.empty()) return err(unexpected(t));
    std::int64_t b = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return err(unexpected(t));
      // Tests before multiplying, because signed overflow is undefined. The result stays between 0
      // and the maximum, so negating it below cannot overflow.
      b = b > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10 ? std::numeric_limits<std::int64_t>::max()
                                                                         : b * 10 + (c - '0');
    }
    return AnB{a, -b};
  }

  // After "an": nothing, a signed integer, or "+"/"-" and a signless integer.
  Result<std::int64_t, SelectorError> signed_offset() {
    skip_whitespace();
    const Token& t = peek();
    // An unsigned number is left in place: "2n 1" gets offset 0 and then fails where ")" is
    // expected.
    if (t.type == TokenType::Number && t.has_sign) {
      if (!t.integer) return err(unexpected(t));
      take();
      return *t.integer;
    }
    if (t.is_delim('+') || t.is_delim('-')) {
      bool negative = t.is_delim('-');
      take();
      SCRIVLY_TRY_ASSIGN(std::int64_t b, signless_integer());
      return negative ? saturate_negate(b) : b;
    }
    return std::int64_t{0};
  }

  Result<std::int64_t, SelectorError> signless_integer() {
    skip_whitespace();
    const Token& t = peek();
    // A sign was consumed before this call, so "2n + +1" is refused.
    if (t.type != TokenType::Number || t.has_sign || !t.integer) return err(unexpected(t));
    take();
    return *t.integer;
  }

  // Never changed after construction, which keeps the references from peek() and take() valid
  // while the cursor moves.
  std::vector<Token> tokens_;
  std::size_t index_ = 0;
  int depth_ = 0;
};

}  // namespace

// The result holds its own copies of names and values, so it may outlive both `text` and the
// parser.
Result<SelectorList, SelectorError> parse_selector_list(std::string_view text) { return Parser(text).parse(); }

}  // namespace scrivly::css
