/*
 * Evaluates a compiled step by walking its expression tree recursively, once for text and once for
 * lists. Operator nodes combine the results of their operands, and leaf parts ask the analyzer.
 * Trimming and replacement happen at the leaves, so the operators see finished texts when they
 * test for emptiness.
 */
#include "ruvesta/analyzer/step_evaluation.h"

#include <iterator>

#include "ruvesta/utils/trim.h"

namespace scrivly::ruvesta {

namespace {

using Operator = CompiledExpression::Operator;

EngineResult<std::string> text_of(const CompiledExpression& expression, const CompiledReplace& replace,
                                  const Analyzer& analyzer) {
  switch (expression.op) {
    case Operator::All: {
      std::string joined;
      for (const CompiledExpression& operand : expression.operands) {
        SCRIVLY_TRY_ASSIGN(std::string text, text_of(operand, replace, analyzer));
        if (text.empty()) continue;
        // The separator depends on what is already joined, so "A", "" and "B" give "A  B" with no
        // stray spaces.
        if (!joined.empty()) joined += "  ";
        joined += text;
      }
      return joined;
    }
    case Operator::First:
      for (const CompiledExpression& operand : expression.operands) {
        SCRIVLY_TRY_ASSIGN(std::string text, text_of(operand, replace, analyzer));
        // Returning here leaves later operands unevaluated, so their errors never surface once an
        // earlier one has text.
        if (!text.empty()) return text;
      }
      return std::string();
    case Operator::Part: break;
  }
  // A part's compile error is stored in the tree and reported only when evaluation reaches that
  // part.
  if (!expression.part) return err(expression.part.error());
  SCRIVLY_TRY_ASSIGN(std::string text, analyzer.get_string(*expression.part));
  const std::string_view trimmed = trim_white_space(text);
  // White space alone counts as empty and returns before the replacement, which therefore never
  // runs on empty text.
  if (trimmed.empty()) return std::string();
  // With nothing trimmed and nothing to replace, the analyzer's string is returned as it is.
  if (!replace.present && trimmed.size() == text.size()) return text;
  return apply_replace(replace, trimmed);
}

EngineResult<std::vector<ListItem>> items_of(const CompiledExpression& expression, const Analyzer& analyzer) {
  switch (expression.op) {
    case Operator::All: {
      std::vector<ListItem> all;
      for (const CompiledExpression& operand : expression.operands) {
        SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, items_of(operand, analyzer));
        // Items are moved, so any text or parsed form they carry is handed over rather than
        // copied.
        all.insert(all.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
      }
      return all;
    }
    case Operator::First:
      for (const CompiledExpression& operand : expression.operands) {
        SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, items_of(operand, analyzer));
        if (!items.empty()) return items;
      }
      return std::vector<ListItem>();
    case Operator::Part: break;
  }
  if (!expression.part) return err(expression.part.error());
  return analyzer.get_items(*expression.part);
}

}  // namespace

EngineResult<std::string> evaluate_step(const CompiledStep& step, const Analyzer& analyzer) {
  return text_of(step.expression, step.replace, analyzer);
}

// Only the expression is passed on; the step's replacement plays no part in lists.
EngineResult<std::vector<ListItem>> evaluate_step_items(const CompiledStep& step, const Analyzer& analyzer) {
  return items_of(step.expression, analyzer);
}

}  // namespace scrivly::ruvesta
