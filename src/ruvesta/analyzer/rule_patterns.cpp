/*
 * Holds the rule language's patterns in a function-local static, built on first use and shared by
 * later callers.
 */
#include "ruvesta/analyzer/rule_patterns.h"

#include <string_view>

namespace scrivly::ruvesta {

namespace {

regex::Regex compile_constant(std::string_view pattern) { return regex::Regex::compile(pattern).value(); }

}  // namespace

const RulePatterns& rule_patterns() {
  static const RulePatterns patterns{
      compile_constant("@css:|@json:|@http:|@xpath:|@match:|@regex:|@regexp:|@replace:|@encode:|@decode:|^"),
      compile_constant(R"(\{\{(.+?)\}\})"),
      compile_constant(R"(@get:\{(.+?)\})"),
      compile_constant(R"(@put:\{(.+?):(.+?)\})"),
  };
  return patterns;
}

}  // namespace scrivly::ruvesta
