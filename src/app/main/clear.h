#pragma once
// The "clear" subcommand: removes the data directory.

#include "error/app_error.h"

namespace scrivly {

// General when the data directory cannot be found or created, Io when the removal fails.
AppResult<Unit> clear_data_dir();

}  // namespace scrivly
