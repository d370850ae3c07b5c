#pragma once

#include <cstdint>

namespace scrivly::ruvesta {

// Which analyzer serves a rule step.
enum class AnalyzerKind : std::uint8_t { JsonPath = 0, Html = 1, Default = 2 };

}  // namespace scrivly::ruvesta
