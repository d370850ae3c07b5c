#pragma once
// Evaluation of one compiled rule step with its analyzer: the "&&" and "||" operators and the
// "##" regular-expression replacement.

#include <string>
#include <vector>

#include "ruvesta/analyzer/analyzer.h"
#include "ruvesta/analyzer/compiled_rule.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// "&&" joins the non-empty texts of its parts with two spaces; "||" takes the first non-empty
// part; a plain part is the analyzer's text, trimmed, with the step's replacement applied.
EngineResult<std::string> evaluate_step(const CompiledStep& step, const Analyzer& analyzer);

// "&&" concatenates the parts' element lists; "||" takes the first non-empty list; a plain part
// is the analyzer's elements, each with its parsed form.
EngineResult<std::vector<ListItem>> evaluate_step_items(const CompiledStep& step, const Analyzer& analyzer);

}  // namespace scrivly::ruvesta
