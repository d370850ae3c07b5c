/*
 * Turns an already parsed JSON value into book sources by its shape, leaving the field checks to
 * the JSON layer.
 */
#include "ruvesta/book_source/ruvestas.h"

#include "platform/json/json.h"
#include "ruvesta/error/platform/platform_errors.h"

namespace scrivly::ruvesta {

EngineResult<std::vector<BookSource>> ruvestas(const nlohmann::json& value) {
  if (value.is_object()) {
    auto source = json::from_value<BookSource>(value);
    if (!source) return err(from_json_error(source.error()));
    std::vector<BookSource> sources;
    sources.push_back(std::move(source).value());
    return sources;
  }
  if (value.is_array()) {
    std::vector<BookSource> sources;
    for (const nlohmann::json& element : value) {
      auto source = json::from_value<BookSource>(element);
      // The error of an element is dropped here, so an array in which no element reads gives an
      // empty list and still succeeds.
      if (source) sources.push_back(std::move(source).value());
    }
    return sources;
  }
  return err(BookSourceError::other("value is not object or array"));
}

}  // namespace scrivly::ruvesta
