#pragma once
// Reading the book sources of an address: an http(s) URL fetched once, or a local file.

#include <cstdint>
#include <string>
#include <vector>

#include "components/search_input/search_input.h"
#include "platform/runtime/runtime.h"
#include "ruvesta/book_source/book_source.h"
#include "ruvesta/error/book_source_error.h"

namespace scrivly {

// A book-source file is read only up to this size.
inline constexpr std::uintmax_t kMaxImportFileBytes = 32u << 20;

// Nothing for an empty address. An address beginning with "http": one GET through a client of
// its own (no headers, no cookies, the HTTP layer's caps and timeouts), any status, the body
// one JSON value (Http otherwise). Anything else: a regular file of at most 32 MiB read off the
// UI thread (IO when it cannot be opened or is no such file, Json when it is not one JSON
// value). The value then gives its sources: one object, or the valid elements of an array.
rt::Awaitable<ruvesta::EngineResult<std::vector<ruvesta::BookSource>>> load_import_sources(std::string address);

// The address input's check: "http…" passes; any other text must name an existing entry.
Validation validate_source_address(const std::string& text);

}  // namespace scrivly
