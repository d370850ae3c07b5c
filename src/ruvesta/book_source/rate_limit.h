#pragma once
// How fast a source's site may be asked: a token bucket of `maxCount` tokens, one token added
// every `fillDuration` seconds.

#include <cstdint>

#include "platform/json/describe.h"

namespace scrivly::ruvesta {

struct RateLimit {
  std::uint64_t max_count = 0;
  double fill_duration = 0;  // seconds

  friend bool operator==(const RateLimit&, const RateLimit&) = default;
};

constexpr auto json_description(json::Type<RateLimit>) {
  return json::record<RateLimit>("RateLimit", json::field("maxCount", &RateLimit::max_count),
                                 json::field("fillDuration", &RateLimit::fill_duration));
}

}  // namespace scrivly::ruvesta
