#pragma once
// The zstd frames of the default dictionary ("word freq tag" lines) and of the model tables,
// written by tools/g2p_data at build time.

#include <string_view>

namespace scrivly::segmenter {

std::string_view embedded_dictionary();
std::string_view embedded_hmm_model();

}  // namespace scrivly::segmenter
