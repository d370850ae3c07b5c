#include "ruvesta/analyzer/step_evaluation.h"

#include "platform/regex/regex.h"
#include "ruvesta/error/platform/platform_errors.h"
#include "ruvesta/utils/split.h"
#include "ruvesta/utils/trim.h"

namespace scrivly::ruvesta {

EngineResult<std::string> evaluate_step(const RuleStep& step, const Analyzer& analyzer, std::string_view rule) {
  if (rule.find("&&") != std::string_view::npos) {
    std::string joined;
    for (std::string_view part : split_all(rule, "&&")) {
      SCRIVLY_TRY_ASSIGN(std::string text, evaluate_step(step, analyzer, part));
      if (text.empty()) continue;
      if (!joined.empty()) joined += "  ";
      joined += text;
    }
    return joined;
  }
  if (rule.find("||") != std::string_view::npos) {
    for (std::string_view part : split_all(rule, "||")) {
      SCRIVLY_TRY_ASSIGN(std::string text, evaluate_step(step, analyzer, part));
      if (!text.empty()) return text;
    }
    return std::string();
  }
  SCRIVLY_TRY_ASSIGN(const std::string text, analyzer.get_string(rule));
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::string();
  return apply_replace(step.replace, trimmed);
}

EngineResult<std::vector<ListItem>> evaluate_step_items(const Analyzer& analyzer, std::string_view rule) {
  if (rule.find("&&") != std::string_view::npos) {
    std::vector<ListItem> all;
    for (std::string_view part : split_all(rule, "&&")) {
      SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, evaluate_step_items(analyzer, part));
      all.insert(all.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }
    return all;
  }
  if (rule.find("||") != std::string_view::npos) {
    for (std::string_view part : split_all(rule, "||")) {
      SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, evaluate_step_items(analyzer, part));
      if (!items.empty()) return items;
    }
    return std::vector<ListItem>();
  }
  return analyzer.get_items(rule);
}

EngineResult<std::vector<std::string>> evaluate_step_list(const Analyzer& analyzer, std::string_view rule) {
  SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, evaluate_step_items(analyzer, rule));
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (ListItem& item : items) texts.push_back(std::move(item).take_text());
  return texts;
}

EngineResult<std::string> apply_replace(std::string_view replace, std::string_view text) {
  if (replace.empty()) return std::string(text);
  const std::size_t cut = replace.find("##");
  const std::string_view pattern = replace.substr(0, cut);
  const std::string_view replacement = cut == std::string_view::npos ? std::string_view() : replace.substr(cut + 2);
  auto compiled = regex::Regex::compile(pattern);
  if (!compiled) return err(from_regex_error(compiled.error()));
  auto replaced = compiled->replace_all(text, replacement);
  if (!replaced) return err(from_regex_error(replaced.error()));
  return std::move(replaced).value();
}

}  // namespace scrivly::ruvesta
