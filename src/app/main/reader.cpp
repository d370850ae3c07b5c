#include "app/main/reader.h"

namespace scrivly {

rt::Awaitable<ApplicationOutcome> run_reader(std::optional<Commands>) {
  co_return ApplicationOutcome{false, "the full-screen interface is not in this build"};
}

}  // namespace scrivly
