#pragma once
// AnalyzerManager: evaluates rules of the book-source rule language against a content text.
//
//   @put:{key:rule}   evaluates rule on the content and stores its text under key
//   @get:{key}        the stored text
//   a{{name}}b        a template: each name is a member of the variables object, else a rule
//   @css:..  @json:..  $..  default syntax   steps, each over the previous step's text
//   a&&b  a||b        both texts joined by two spaces / the first non-empty one
//   rule##pattern##replacement   regular-expression replacement of the step's text

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/regex/regex.h"
#include "ruvesta/analyzer/analyzer_kind.h"
#include "ruvesta/analyzer/compiled_rule.h"
#include "ruvesta/analyzer/list_item.h"
#include "ruvesta/analyzer/rule_step.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// Which analyzer serves a step: the first entry whose pattern matches the trimmed step text.
struct AnalyzerEntry {
  regex::Regex pattern;
  std::optional<regex::Regex> strip_pattern;  // removed from the step text; `pattern` when absent
  AnalyzerKind kind = AnalyzerKind::Default;
};

// "@put:" stores and "{{...}}" templates may nest rule evaluations this deep; deeper fails.
inline constexpr std::size_t kMaxRuleNesting = 16;

// Elements of a list rule travel between steps joined by this marker.
inline constexpr std::string_view kListSplitMarker = "_______split_______";

// How a content that comes with its parsed form (a list item) is read by the first step of a
// rule: through that form (the default), by parsing its text again, or both ways with the
// results compared, the program stopping with both on stderr when they differ (for tests and
// fuzzing; the default of new managers when SCRIVLY_CHECK_ITEM_READING is set and not "0").
enum class ItemReading { Parsed, Text, Both };

// Every rule is split and compiled at its first evaluation and kept for the later ones (a rule
// whose text takes stored values is compiled each time). The kept rules make a manager unfit
// to share between threads.
class AnalyzerManager {
 public:
  static EngineResult<AnalyzerManager> create();

  // One text. Stores made by "@put:" stay readable in every later evaluation on this manager.
  // `variables`, a JSON object, fills template names that are its members.
  EngineResult<std::string> get_string(std::string_view rule, const ContentView& content,
                                       std::optional<nlohmann::json> variables = std::nullopt);

  // A list of texts: each step's elements become the next step's content. No stores, reads,
  // templates or replacements. A last step that selects nothing gives one empty text.
  EngineResult<std::vector<std::string>> get_string_list(std::string_view rule, std::string_view content) const;
  // The same texts as items that carry their parsed form, for get_string(rule, ContentView(item)).
  EngineResult<std::vector<ListItem>> get_item_list(std::string_view rule, std::string_view content) const;

  void set_item_reading(ItemReading reading) { item_reading_ = reading; }
  ItemReading item_reading() const { return item_reading_; }

  // The steps of a rule, cut at the step prefixes.
  EngineResult<std::vector<RuleStep>> split_rule(std::string_view rule) const;

  const std::unordered_map<std::string, std::string>& variables() const { return variables_; }

 private:
  explicit AnalyzerManager(std::vector<AnalyzerEntry> analyzers);

  // get_string both ways; stops the program when the results or the stored values differ.
  EngineResult<std::string> get_string_both_ways(std::string_view rule, const ContentView& content,
                                                 const nlohmann::json* variables);
  EngineResult<std::string> get_string_nested(std::string_view rule, const ContentView& content,
                                              const nlohmann::json* variables, std::size_t depth);
  EngineResult<std::string> store_pass(std::string_view rule, const ContentView& content, std::size_t depth);
  EngineResult<std::string> read_pass(std::string_view rule) const;
  EngineResult<std::string> template_pass(std::string_view rule, const ContentView& content,
                                          const nlohmann::json* variables, std::size_t depth);
  EngineResult<std::string> evaluate_steps(const CompiledRule& rule, const ContentView& content) const;
  // The rule compiled for `use`: kept when `keep`, else made for this one evaluation.
  EngineResult<std::shared_ptr<const CompiledRule>> compiled(std::string_view rule, RuleUse use, bool keep) const;

  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  using CompiledRules = std::unordered_map<std::string, std::shared_ptr<const CompiledRule>, TextHash, std::equal_to<>>;

  std::vector<AnalyzerEntry> analyzers_;
  mutable CompiledRules value_rules_;
  mutable CompiledRules element_rules_;
  std::unordered_map<std::string, std::string> variables_;
  ItemReading item_reading_ = ItemReading::Parsed;
};

}  // namespace scrivly::ruvesta
