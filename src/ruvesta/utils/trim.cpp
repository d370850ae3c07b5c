/*
 * Hands the trimming of white space on to the text layer.
 */
#include "ruvesta/utils/trim.h"

#include "platform/text/white_space.h"

namespace scrivly::ruvesta {

std::string_view trim_white_space(std::string_view text) { return text::trim_white_space(text); }

}  // namespace scrivly::ruvesta
