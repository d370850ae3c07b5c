// JSONPath: a query (before the first NUL) parsed and run over a JSON document (after it, or a
// fixed one). Selection keeps its own stack: deep documents and queries must not overflow. Over
// a document read from the same text it selects the same values in the same order.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/support/fuzz_check.h"
#include "platform/json/json.h"
#include "platform/jsonpath/jsonpath.h"

using namespace scrivly;

namespace {

constexpr std::string_view kDocument = R"({"data": {"list": [
  {"id": "a", "name": "第一本", "price": 3.5, "tags": ["x", "y"], "author": {"name": "甲"}},
  {"id": "b", "name": "second", "price": 12, "tags": [], "author": null},
  {"id": 3, "name": "", "hidden": true, "nested": [[1, [2, [3]]], {"k": {"k": {"k": "deep"}}}]}
], "total": 3, "next": "/page/2"}, "ok": true, "empty": {}, "": "blank key"})";

const nlohmann::json& fixed_document() {
  static const nlohmann::json document = *json::parse_value(kDocument);
  return document;
}

void check_document_selects_alike(const jsonpath::JsonPath& path, std::string_view text, const nlohmann::json& value) {
  const json::Document document = json::Document::parse(text).value();
  const std::vector<const nlohmann::json*> over_value = path.select(value);
  const std::vector<json::Document::Index> over_document = path.select(document, document.root());
  fuzz::check(over_value.size() == over_document.size(), "a document selects as many values");
  // The first values are compared whole: a large selection's values would take most of the run.
  for (std::size_t i = 0; i < over_value.size() && i < 256; ++i) {
    fuzz::check(document.to_value(over_document[i]) == *over_value[i], "a document selects the same values");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [text, document_text] = fuzz::split_at_nul(fuzz::as_text(data, size));
  const auto path = jsonpath::JsonPath::parse(text);
  if (!path.ok()) return 0;
  fuzz::check(path->text() == text, "a parsed query keeps its text");
  if (document_text.empty()) {
    check_document_selects_alike(*path, kDocument, fixed_document());
    return 0;
  }
  if (const auto document = json::parse_value(document_text); document.ok()) {
    check_document_selects_alike(*path, document_text, *document);
  }
  return 0;
}
