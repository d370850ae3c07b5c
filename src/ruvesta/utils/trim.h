#pragma once
// Trimming of Unicode white space, from the text layer.

#include "platform/text/trim.h"

namespace scrivly::ruvesta {

using text::trim_white_space;

}  // namespace scrivly::ruvesta
