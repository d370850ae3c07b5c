/*
 * Reads one JSON value and then requires that only white space follows it.
 */
#include "platform/json/json.h"

namespace scrivly::json {

Result<nlohmann::json> parse_value(std::string_view text) {
  TextReader reader(text);
  SCRIVLY_TRY_ASSIGN(nlohmann::json value, reader.read_value());
  SCRIVLY_TRY(reader.finish());
  return value;
}

}  // namespace scrivly::json
