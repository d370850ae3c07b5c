#pragma once
// Where a request address of a book source points: addresses that begin with "http" are used as
// they are; others are appended to the source's base address, with a "/" between unless the
// address begins with one. Compared by bytes, so "HTTP://..." counts as a relative address.

#include <string>
#include <string_view>

namespace scrivly::ruvesta {

std::string resolve_url(std::string_view base_url, std::string_view url);

}  // namespace scrivly::ruvesta
