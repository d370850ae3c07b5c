#pragma once
// Evaluation of one rule step with its analyzer: the "&&" and "||" operators and the "##"
// regular-expression replacement.

#include <string>
#include <string_view>
#include <vector>

#include "ruvesta/analyzer/analyzer.h"
#include "ruvesta/analyzer/rule_step.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// "&&" joins the non-empty texts of its parts with two spaces; "||" takes the first non-empty
// part; a plain part is the analyzer's text, trimmed, with the step's replacement applied.
EngineResult<std::string> evaluate_step(const RuleStep& step, const Analyzer& analyzer, std::string_view rule);

// "&&" concatenates the parts' element lists; "||" takes the first non-empty list; a plain part
// is the analyzer's elements, untouched.
EngineResult<std::vector<std::string>> evaluate_step_list(const Analyzer& analyzer, std::string_view rule);
// The same elements, each with its parsed form.
EngineResult<std::vector<ListItem>> evaluate_step_items(const Analyzer& analyzer, std::string_view rule);

// `replace` is "pattern" or "pattern##replacement": every match of the pattern in `text`
// replaced (deleted without a replacement). Empty `replace` leaves the text as it is.
EngineResult<std::string> apply_replace(std::string_view replace, std::string_view text);

}  // namespace scrivly::ruvesta
