#pragma once
// The JSON form of LocalDateTime.

#include "cache/local_date_time.h"
#include "platform/json/json.h"

namespace scrivly {

// JSON: the RFC 3339 string; a time read takes the local offset for its instant.
json::Result<LocalDateTime> read_local_date_time_json(json::Reader& in);
json::Status write_local_date_time_json(json::Writer& out, const LocalDateTime& time);
constexpr auto json_description(json::Type<LocalDateTime>) {
  return json::custom<LocalDateTime>(&read_local_date_time_json, &write_local_date_time_json);
}
}  // namespace scrivly
