#pragma once
// MD5 digests as file names.

#include <string>
#include <string_view>

namespace scrivly {

// The MD5 digest of `bytes` as 32 lower-case hexadecimal digits.
std::string md5_hex(std::string_view bytes);

}  // namespace scrivly
