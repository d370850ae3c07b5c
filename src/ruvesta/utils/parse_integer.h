#pragma once
// Strict decimal integer reading for rules: the text layer's reader.

#include "platform/text/integer.h"

namespace scrivly::ruvesta {

using text::checked_increment;
using text::parse_i64;
using text::parse_u64;

}  // namespace scrivly::ruvesta
