/*
 * Turns the split steps of a rule into compiled form and applies their replacements. compile_rule
 * takes the steps in order and compiles each step's text for the wanted use and its "##" text into
 * a pattern. It returns no error of its own: a failed selector, JSONPath or pattern is stored in
 * place, and the failure comes out when an evaluation uses that part or apply_replace reaches that
 * pattern.
 */
#include "ruvesta/analyzer/compiled_rule.h"

#include "ruvesta/analyzer/default/default_analyzer.h"
#include "ruvesta/analyzer/json/json_path_analyzer.h"
#include "ruvesta/error/platform/platform_errors.h"
#include "ruvesta/utils/split.h"

namespace scrivly::ruvesta {

namespace {

template <class T>
EngineResult<CompiledPart> as_part(EngineResult<T> compiled) {
  if (!compiled) return err(compiled.error());
  return CompiledPart(std::move(compiled).value());
}

EngineResult<CompiledPart> compile_part(AnalyzerKind kind, RuleUse use, std::string_view text) {
  switch (kind) {
    // A JSONPath compiles the same way for both uses, so only the HTML and default kinds look at
    // `use`.
    case AnalyzerKind::JsonPath: return as_part(JsonPathAnalyzer::compile_rule(text));
    case AnalyzerKind::Html:
      if (use == RuleUse::Value) return as_part(HtmlAnalyzer::compile_value_rule(text));
      return as_part(HtmlAnalyzer::compile_element_rule(text));
    case AnalyzerKind::Default: break;
  }
  if (use == RuleUse::Value) return as_part(DefaultAnalyzer::compile_value_rule(text));
  return as_part(DefaultAnalyzer::compile_element_rule(text));
}

CompiledExpression compile_expression(AnalyzerKind kind, RuleUse use, std::string_view text) {
  CompiledExpression expression;
  // Looking for "&&" first makes it the outer split whichever operator comes first in the text:
  // "a||b&&c" becomes All of First(a, b) and c. The operands then hold no "&&", so the recursion
  // goes no deeper than the "||" level.
  const std::string_view op = text.find("&&") != std::string_view::npos   ? "&&"
                              : text.find("||") != std::string_view::npos ? "||"
                                                                          : "";
  if (op.empty()) {
    expression.part = compile_part(kind, use, text);
    return expression;
  }
  expression.op = op == "&&" ? CompiledExpression::Operator::All : CompiledExpression::Operator::First;
  for (std::string_view operand : split_all(text, op)) expression.operands.push_back(compile_expression(kind, use, operand));
  return expression;
}

CompiledReplace compile_replace(std::string_view replace) {
  CompiledReplace compiled;
  if (replace.empty()) return compiled;
  compiled.present = true;
  const std::size_t cut = replace.find("##");
  // Only the first "##" cuts: "a##b##c" gives pattern "a" and replacement "b##c". Without one, the
  // whole text is the pattern and the replacement stays empty, so matches are deleted.
  auto pattern = regex::Regex::compile(replace.substr(0, cut));
  if (pattern) compiled.pattern = std::move(pattern).value();
  else compiled.pattern = err(from_regex_error(pattern.error()));
  if (cut != std::string_view::npos) compiled.replacement = std::string(replace.substr(cut + 2));
  return compiled;
}

}  // namespace

CompiledRule compile_rule(const std::vector<RuleStep>& steps, RuleUse use) {
  CompiledRule rule;
  rule.steps.reserve(steps.size());
  for (const RuleStep& step : steps) {
    rule.steps.push_back(
        CompiledStep{step.kind, compile_expression(step.kind, use, step.rule), compile_replace(step.replace)});
  }
  return rule;
}

EngineResult<std::string> apply_replace(const CompiledReplace& replace, std::string_view text) {
  if (!replace.present) return std::string(text);
  if (!replace.pattern) return err(replace.pattern.error());
  auto replaced = replace.pattern->replace_all(text, replace.replacement);
  if (!replaced) return err(from_regex_error(replaced.error()));
  return std::move(replaced).value();
}

}  // namespace scrivly::ruvesta
