#pragma once
// The parsed form of a selector list, as the parser builds it and the matcher reads it.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace scrivly::css {

struct SelectorList;

enum class Combinator : std::uint8_t { Descendant, Child, NextSibling, SubsequentSibling };

struct TypeTest {
  std::string name;        // as written: compared with SVG and MathML names
  std::string lower_name;  // compared with HTML element names
};

struct ClassTest {
  std::string name;
};

struct IdTest {
  std::string name;
};

enum class AttributeOp : std::uint8_t { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };

// Default: ASCII case ignored only for the attributes the HTML standard lists, on HTML elements.
enum class ValueCase : std::uint8_t { Default, Insensitive, Sensitive };

struct AttributeTest {
  std::string name;        // as written
  std::string lower_name;
  AttributeOp op = AttributeOp::Exists;
  std::string value;
  ValueCase value_case = ValueCase::Default;
};

enum class NthKind : std::uint8_t { Child, LastChild, OfType, LastOfType };

// Positions a*n + b for some n >= 0, counted from 1.
struct NthTest {
  NthKind kind = NthKind::Child;
  std::int64_t a = 0;
  std::int64_t b = 0;
};

struct EmptyTest {};
struct RootTest {};

enum class LogicalKind : std::uint8_t { Not, Is, Has };

// :not() and :is()/:where() over a selector list; :has() over relative selectors.
struct LogicalTest {
  LogicalKind kind = LogicalKind::Is;
  std::shared_ptr<const SelectorList> list;
};

using SimpleSelector =
    std::variant<TypeTest, ClassTest, IdTest, AttributeTest, NthTest, EmptyTest, RootTest, LogicalTest>;

struct Compound {
  std::vector<SimpleSelector> tests;  // empty: the universal selector
};

struct ComplexSelector {
  Combinator leading = Combinator::Descendant;  // relative selectors (:has) only
  std::vector<Compound> compounds;              // left to right
  std::vector<Combinator> combinators;          // combinators[i] joins compounds[i] and [i + 1]
};

struct SelectorList {
  std::vector<ComplexSelector> selectors;
};

}  // namespace scrivly::css
