#pragma once
// A rule cut into steps and compiled once, for reading values or elements: each step's "&&" and
// "||" parts with their selectors or JSONPath read, and its "##" pattern compiled. A part or a
// pattern that does not compile keeps its error, returned when an evaluation reaches it, so a
// compiled rule fails where and when the rule text would.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/css/selector.h"
#include "platform/jsonpath/jsonpath.h"
#include "platform/regex/regex.h"
#include "ruvesta/analyzer/analyzer_kind.h"
#include "ruvesta/analyzer/html/html_analyzer.h"
#include "ruvesta/analyzer/rule_step.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// What the rule's parts select: a text each (get_string) or elements (list rules).
enum class RuleUse { Value, Elements };

// One part between the operators: JSONPath for JSON steps; for HTML and default steps a value
// rule, or a selector of elements.
using CompiledPart = std::variant<std::monostate, jsonpath::JsonPath, HtmlValueRule, css::Selector>;

// A step's text as its operators read it: "&&" binds looser than "||", which binds looser
// than a plain part.
struct CompiledExpression {
  enum class Operator { Part, All, First };  // a plain part, "&&", "||"
  Operator op = Operator::Part;
  std::vector<CompiledExpression> operands;  // of All and First
  EngineResult<CompiledPart> part;           // of Part
};

// A "##" replacement: a pattern (with its compile error) and what replaces each match.
struct CompiledReplace {
  bool present = false;  // false: the text is kept as it is
  EngineResult<regex::Regex> pattern = err(BookSourceError::other("no pattern"));
  std::string replacement;
};

struct CompiledStep {
  AnalyzerKind kind = AnalyzerKind::Default;
  CompiledExpression expression;
  CompiledReplace replace;
};

struct CompiledRule {
  std::vector<CompiledStep> steps;
};

CompiledRule compile_rule(const std::vector<RuleStep>& steps, RuleUse use);

// `replace` applied to `text`: every match of its pattern replaced.
EngineResult<std::string> apply_replace(const CompiledReplace& replace, std::string_view text);

}  // namespace scrivly::ruvesta
