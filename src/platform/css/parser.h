#pragma once
// Selector text to its parsed form, with the error messages listed in selector.h.

#include <string_view>

#include "platform/base/result.h"
#include "platform/css/selector.h"
#include "platform/css/selector_ast.h"

namespace scrivly::css {

Result<SelectorList, SelectorError> parse_selector_list(std::string_view text);

}  // namespace scrivly::css
