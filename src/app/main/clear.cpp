/*
 * Finds the data directory, then removes it, passing on the first error.
 */
#include "app/main/clear.h"

#include "cache/data_dir.h"

namespace scrivly {

AppResult<Unit> clear_data_dir() {
  SCRIVLY_TRY_ASSIGN(auto dir, data_dir());
  SCRIVLY_TRY(remove_dir_all_no_follow(dir));
  return Unit{};
}

}  // namespace scrivly
