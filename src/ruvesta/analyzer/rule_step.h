#pragma once

#include <string>

#include "ruvesta/analyzer/analyzer_kind.h"

namespace scrivly::ruvesta {

// One step of a rule after splitting.
struct RuleStep {
  std::string rule;     // the text handed to the analyzer
  std::string replace;  // the text after the step's first "##"; empty without one
  AnalyzerKind kind = AnalyzerKind::Default;

  friend bool operator==(const RuleStep&, const RuleStep&) = default;
};

}  // namespace scrivly::ruvesta
