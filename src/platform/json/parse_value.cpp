#include "platform/json/json.h"

namespace scrivly::json {

Result<nlohmann::json> parse_value(std::string_view text) {
  TextReader reader(text);
  SCRIVLY_TRY_ASSIGN(Content content, reader.read_content());
  SCRIVLY_TRY(reader.finish());
  return value_from_content(content);
}

}  // namespace scrivly::json
