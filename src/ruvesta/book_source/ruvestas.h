#pragma once
// Book sources from one imported JSON value (a downloaded or opened book-source file).

#include <vector>

#include <nlohmann/json.hpp>

#include "ruvesta/book_source/book_source.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly::ruvesta {

// An object is one source (a fault in it is a Json error); an array gives every element that
// reads as a source, in order, leaving out the others without a word; any other value fails
// with OtherError "value is not object or array".
EngineResult<std::vector<BookSource>> ruvestas(const nlohmann::json& value);

}  // namespace scrivly::ruvesta
