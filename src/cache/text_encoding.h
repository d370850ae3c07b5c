#pragma once
// The encoding of a local novel file as its cache stores it: the name, read back from any label
// of the Encoding Standard that names one of the four decodable encodings.

#include "platform/text/encoding.h"

namespace scrivly {

using TextEncoding = text::Encoding;
using text::encoding_for_label;
using text::encoding_name;

}  // namespace scrivly
