#pragma once
// Creates a file with a unique name, closed on exec.

#include <string>

#include "platform/base/unique_fd.h"

namespace scrivly {

// Creates the file named by path_template, whose last six characters "XXXXXX" are replaced in
// place by the name chosen; an empty UniqueFd (errno set) when that fails.
UniqueFd create_temporary_file(std::string& path_template);

}  // namespace scrivly
