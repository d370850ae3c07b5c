/*
 * Evaluates a rule against a content, giving one string or a list of items. For a string, values
 * named in the rule are first stored, then read back into the rule text, then templates are
 * filled; a rule without a template is split into steps, compiled and run, with the text of one
 * step as the content of the next. Lists skip the first three passes and join the items of a step
 * with a marker before the next. Stored values live in variables_ and outlast a call, so the order
 * of get_string calls matters.
 */
#include "ruvesta/analyzer/analyzer_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ruvesta/analyzer/analyzer.h"
#include "ruvesta/analyzer/json/json_value_to_string.h"
#include "ruvesta/analyzer/rule_patterns.h"
#include "ruvesta/analyzer/step_evaluation.h"
#include "ruvesta/error/platform/platform_errors.h"
#include "ruvesta/utils/split.h"
#include "ruvesta/utils/trim.h"
#include "ruvesta/utils/try_replace_all.h"

namespace scrivly::ruvesta {

namespace {

EngineResult<regex::Regex> compile(std::string_view pattern) {
  auto compiled = regex::Regex::compile(pattern);
  if (!compiled) return err(from_regex_error(compiled.error()));
  return std::move(compiled).value();
}

std::string group_text(const regex::Captures& match, std::size_t group) {
  return std::string(trim_white_space(match.get(group).value_or(std::string_view())));
}

// The first "{{" must come before the first "}}": in "}}{{a}}" they stand at 2 and 0, so that rule
// is no template.
bool is_template(std::string_view rule) {
  const std::size_t open = rule.find("{{");
  const std::size_t close = rule.find("}}");
  return open != std::string_view::npos && close != std::string_view::npos && open < close;
}

// Unset, empty or "0" selects the parsed reading; another value, such as "1", asks for both. The
// constructor calls this, so a later change of the environment does not reach a manager already
// built.
ItemReading default_item_reading() {
  const char* check = std::getenv("SCRIVLY_CHECK_ITEM_READING");
  return check && *check && std::string_view(check) != "0" ? ItemReading::Both : ItemReading::Parsed;
}

std::string joined_texts(const std::vector<ListItem>& items) {
  std::string joined;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k > 0) joined += kListSplitMarker;
    joined += items[k].text();
  }
  return joined;
}

// The items joined with the marker and cut at every marker again. A match of the marker can only
// reach across a joint from a text that ends in one of its proper prefixes that it also ends
// with ("_______split" and shorter), so in '_' or 't'; HTML elements end in '>', compact JSON in
// '"', ']', '}', a digit, "true", "false" or "null". Without such texts the cut gives each item
// back whole, with its parsed form, unless it holds the marker itself.
std::vector<ListItem> cut_at_markers(std::vector<ListItem> items) {
  if (items.empty()) return std::vector<ListItem>(1);  // one empty text
  // The last item is left out because no joint follows it, and the check for an empty list above
  // makes end() - 1 valid. An item with a parsed form passes without its text being asked for.
  const bool joints_hold = std::none_of(items.begin(), items.end() - 1, [](const ListItem& item) {
    if (item.has_parsed_form()) return false;
    return !item.text().empty() && (item.text().back() == '_' || item.text().back() == 't');
  });
  if (!joints_hold) {
    // The texts are copied into joined before items is cleared, and the pieces are views into
    // joined. Items made here are text without a parsed form, even where a piece equals a former
    // item.
    const std::string joined = joined_texts(items);
    items.clear();
    for (std::string_view piece : split_all(joined, kListSplitMarker)) items.emplace_back(std::string(piece));
    return items;
  }
  std::vector<ListItem> pieces;
  pieces.reserve(items.size());
  for (ListItem& item : items) {
    if (!item.contains(kListSplitMarker)) {
      pieces.push_back(std::move(item));
      continue;
    }
    for (std::string_view piece : split_all(item.text(), kListSplitMarker)) pieces.emplace_back(std::string(piece));
  }
  return pieces;
}

std::string outcome_text(const EngineResult<std::string>& result) {
  return result ? "ok: " + *result : "error: " + result.error().debug();
}

}  // namespace

AnalyzerManager::AnalyzerManager(std::vector<AnalyzerEntry> analyzers)
    : analyzers_(std::move(analyzers)), item_reading_(default_item_reading()) {}

EngineResult<AnalyzerManager> AnalyzerManager::create() {
  std::vector<AnalyzerEntry> entries;
  SCRIVLY_TRY_ASSIGN(regex::Regex css, compile("^@css:"));
  SCRIVLY_TRY_ASSIGN(regex::Regex json, compile(R"(^@json:|^\$)"));
  SCRIVLY_TRY_ASSIGN(regex::Regex json_strip, compile("^@json:"));
  SCRIVLY_TRY_ASSIGN(regex::Regex any, compile(""));
  // Order matters, as split_rule takes the first entry that matches: the empty pattern matches any
  // text and so must stay last.
  entries.push_back(AnalyzerEntry{std::move(css), std::nullopt, AnalyzerKind::Html});
  // A leading $ picks JSON but belongs to the path, so the strip pattern removes just the prefix:
  // "@json:$.a" and "$.a" both leave "$.a".
  entries.push_back(AnalyzerEntry{std::move(json), std::move(json_strip), AnalyzerKind::JsonPath});
  entries.push_back(AnalyzerEntry{std::move(any), std::nullopt, AnalyzerKind::Default});
  return AnalyzerManager(std::move(entries));
}

EngineResult<std::vector<RuleStep>> AnalyzerManager::split_rule(std::string_view rule) const {
  const std::vector<regex::Span> starts = rule_patterns().step_prefix.find_all(rule);
  std::vector<RuleStep> steps;
  steps.reserve(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // A step runs from its prefix match to the start of the next, the last one to the end of the
    // rule. Without a match there are no steps, and evaluate_steps then gives empty text.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].start : rule.size();
    std::string text(rule.substr(starts[i].start, end - starts[i].start));
    const std::string_view trimmed = trim_white_space(text);
    for (const AnalyzerEntry& entry : analyzers_) {
      if (!entry.pattern.is_match(trimmed)) continue;
      const regex::Regex& strip = entry.strip_pattern ? *entry.strip_pattern : entry.pattern;
      if (const auto found = strip.find(text)) text.erase(found->start, found->size());
      RuleStep step;
      step.kind = entry.kind;
      // Cut at the first "##" alone: "a##b##c" gives the rule "a" and the replacement text "b##c".
      const std::size_t cut = text.find("##");
      if (cut == std::string::npos) {
        step.rule = std::move(text);
      } else {
        step.rule = text.substr(0, cut);
        step.replace = text.substr(cut + 2);
      }
      steps.push_back(std::move(step));
      break;
    }
  }
  return steps;
}

EngineResult<std::string> AnalyzerManager::get_string(std::string_view rule, const ContentView& content,
                                                      std::optional<nlohmann::json> variables) {
  const nlohmann::json* values = variables ? &*variables : nullptr;
  if (content.parsed() == nullptr) return get_string_nested(rule, content, values, 0);
  switch (item_reading_) {
    case ItemReading::Parsed: return get_string_nested(rule, content, values, 0);
    case ItemReading::Text: return get_string_nested(rule, content.text(), values, 0);
    case ItemReading::Both: break;
  }
  return get_string_both_ways(rule, content, values);
}

EngineResult<std::string> AnalyzerManager::get_string_both_ways(std::string_view rule, const ContentView& content,
                                                                const nlohmann::json* variables) {
  // Evaluation can store values, so both runs must begin from the same variables_: std::exchange
  // keeps what the first run stored and puts the earlier state back. What the second run stores
  // stays in place afterwards.
  const std::unordered_map<std::string, std::string> before = variables_;
  EngineResult<std::string> parsed = get_string_nested(rule, content, variables, 0);
  std::unordered_map<std::string, std::string> stored_parsed = std::exchange(variables_, before);
  EngineResult<std::string> reparsed = get_string_nested(rule, content.text(), variables, 0);
  const std::string parsed_outcome = outcome_text(parsed);
  const std::string reparsed_outcome = outcome_text(reparsed);
  if (parsed_outcome != reparsed_outcome || stored_parsed != variables_) {
    std::fprintf(stderr,
                 "rule evaluation differs between the parsed item and its text\nrule: %.*s\ncontent: %.*s\n"
                 "parsed: %s\ntext: %s\nstored values equal: %s\n",
                 static_cast<int>(rule.size()), rule.data(), static_cast<int>(content.text().size()),
                 content.text().data(), parsed_outcome.c_str(), reparsed_outcome.c_str(),
                 stored_parsed == variables_ ? "yes" : "no");
    std::abort();
  }
  return reparsed;
}

EngineResult<std::string> AnalyzerManager::get_string_nested(std::string_view rule, const ContentView& content,
                                                             const nlohmann::json* variables, std::size_t depth) {
  if (rule.empty()) return std::string();
  // Nested stores and templates add one to depth, and a depth equal to the limit still runs. Text
  // read from storage may itself hold a template, so the length of the rule does not bound the
  // recursion; this does.
  if (depth > kMaxRuleNesting) {
    return err(BookSourceError::other("rule nesting deeper than " + std::to_string(kMaxRuleNesting) + " levels"));
  }
  // A rule without stores, reads or templates is its own text after both passes.
  if (rule.find("@put:{") == std::string_view::npos && rule.find("@get:{") == std::string_view::npos &&
      !is_template(rule)) {
    SCRIVLY_TRY_ASSIGN(const std::shared_ptr<const CompiledRule> plain, compiled(rule, RuleUse::Value, true));
    return evaluate_steps(*plain, content);
  }
  // Stores run before reads so that a rule can read a value it has just stored; the other way
  // round the read would fail or give an older value.
  SCRIVLY_TRY_ASSIGN(const std::string stored, store_pass(rule, content, depth));
  SCRIVLY_TRY_ASSIGN(const std::string read, read_pass(stored));
  // The filled template is the result itself: the text around the parts is literal and is not run
  // as steps.
  if (is_template(read)) return template_pass(read, content, variables, depth);
  // A rule that read stored values is a new text each time: it is not kept.
  const bool keep = stored.find("@get:{") == std::string::npos;
  SCRIVLY_TRY_ASSIGN(const std::shared_ptr<const CompiledRule> compiled_rule, compiled(read, RuleUse::Value, keep));
  return evaluate_steps(*compiled_rule, content);
}

EngineResult<std::shared_ptr<const CompiledRule>> AnalyzerManager::compiled(std::string_view rule, RuleUse use,
                                                                           bool keep) const {
  // The same text may compile differently for a value and for elements, so a shared map could hand
  // one use the other's steps.
  CompiledRules& kept = use == RuleUse::Value ? value_rules_ : element_rules_;
  if (const auto found = kept.find(rule); found != kept.end()) return found->second;
  SCRIVLY_TRY_ASSIGN(const std::vector<RuleStep> steps, split_rule(rule));
  auto compiled_rule = std::make_shared<const CompiledRule>(compile_rule(steps, use));
  if (keep) kept.emplace(std::string(rule), compiled_rule);
  return compiled_rule;
}

EngineResult<std::string> AnalyzerManager::store_pass(std::string_view rule, const ContentView& content,
                                                      std::size_t depth) {
  if (rule.find("@put:{") == std::string_view::npos) return std::string(rule);  // nothing to match
  return try_replace_all(rule_patterns().store_variable, rule,
                         [&](const regex::Captures& match) -> EngineResult<std::string> {
                           std::string key = group_text(match, 1);
                           const std::string value_rule = group_text(match, 2);
                           // The value rule runs on the same content without the caller's
                           // variables, since null is passed for them. A key stored before is
                           // overwritten.
                           SCRIVLY_TRY_ASSIGN(std::string value,
                                              get_string_nested(value_rule, content, nullptr, depth + 1));
                           variables_.insert_or_assign(std::move(key), std::move(value));
                           return std::string();
                         });
}

EngineResult<std::string> AnalyzerManager::read_pass(std::string_view rule) const {
  if (rule.find("@get:{") == std::string_view::npos) return std::string(rule);  // nothing to match
  return try_replace_all(rule_patterns().read_variable, rule,
                         [&](const regex::Captures& match) -> EngineResult<std::string> {
                           const std::string key = group_text(match, 1);
                           const auto found = variables_.find(key);
                           // A key never stored is an error, unlike one stored with empty text,
                           // which reads as empty.
                           if (found == variables_.end()) {
                             return err(BookSourceError::other("the value of key " + key + " is not found"));
                           }
                           // The value goes in as rule text, so get_string_nested looks at the
                           // result again for a template and steps.
                           return found->second;
                         });
}

EngineResult<std::string> AnalyzerManager::template_pass(std::string_view rule, const ContentView& content,
                                                         const nlohmann::json* variables, std::size_t depth) {
  return try_replace_all(rule_patterns().template_part, rule,
                         [&](const regex::Captures& match) -> EngineResult<std::string> {
                           const std::string name = group_text(match, 1);
                           // A variable wins over a rule of the same text; a name that is no
                           // member runs as a rule on the content, this time without the
                           // variables.
                           if (variables && variables->is_object()) {
                             const auto member = variables->find(name);
                             if (member != variables->end()) return json_value_to_string(*member);
                           }
                           return get_string_nested(name, content, nullptr, depth + 1);
                         });
}

EngineResult<std::string> AnalyzerManager::evaluate_steps(const CompiledRule& rule, const ContentView& content) const {
  std::string current;
  for (std::size_t i = 0; i < rule.steps.size(); ++i) {
    const CompiledStep& step = rule.steps[i];
    // Only the first step reads the content itself; the later ones read texts made here.
    SCRIVLY_TRY_ASSIGN(const Analyzer analyzer, parse_content(step.kind, i == 0 ? content : ContentView(current)));
    SCRIVLY_TRY_ASSIGN(std::string text, evaluate_step(step, analyzer));
    if (step.replace.present) {
      SCRIVLY_TRY_ASSIGN(text, apply_replace(step.replace, text));
    }
    // The analyzer may still view the old text in current, so the step's result is built apart in
    // text and moved in once the analyzer is done.
    current = std::move(text);
  }
  return current;
}

EngineResult<std::vector<std::string>> AnalyzerManager::get_string_list(std::string_view rule,
                                                                        std::string_view content) const {
  SCRIVLY_TRY_ASSIGN(std::vector<ListItem> items, get_item_list(rule, content));
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (ListItem& item : items) texts.push_back(std::move(item).take_text());
  return texts;
}

EngineResult<std::vector<ListItem>> AnalyzerManager::get_item_list(std::string_view rule,
                                                                   std::string_view content) const {
  SCRIVLY_TRY_ASSIGN(const std::shared_ptr<const CompiledRule> compiled_rule,
                     compiled(rule, RuleUse::Elements, true));
  const std::vector<CompiledStep>& steps = compiled_rule->steps;
  std::string current;
  std::vector<ListItem> items;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCRIVLY_TRY_ASSIGN(const Analyzer analyzer, parse_content(steps[i].kind, i == 0 ? content : current));
    SCRIVLY_TRY_ASSIGN(items, evaluate_step_items(steps[i], analyzer));
    // The last step's items stay apart, with any parsed forms; earlier ones are merged below into
    // one content for the next step.
    if (i + 1 == steps.size()) break;
    current = joined_texts(items);
    items.clear();
  }
  // A marker joined in between steps can come through inside a later item, and the cut splits such
  // an item too. If the last step matched nothing, the result is one empty item.
  return cut_at_markers(std::move(items));
}

}  // namespace scrivly::ruvesta
