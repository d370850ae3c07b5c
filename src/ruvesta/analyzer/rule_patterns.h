#pragma once
// The patterns of the rule language, compiled once per process.

#include "platform/regex/regex.h"

namespace scrivly::ruvesta {

struct RulePatterns {
  regex::Regex step_prefix;     // where a rule is cut into steps
  regex::Regex template_part;   // {{name}}
  regex::Regex read_variable;   // @get:{key}
  regex::Regex store_variable;  // @put:{key:rule}
};

const RulePatterns& rule_patterns();

}  // namespace scrivly::ruvesta
