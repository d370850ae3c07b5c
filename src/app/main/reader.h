#pragma once
// The full-screen reader: the root component run in the terminal until the user quits.

#include <optional>

#include "app_base/cli/cli.h"
#include "app/main/application.h"
#include "platform/runtime/runtime.h"

namespace scrivly {

rt::Awaitable<ApplicationOutcome> run_reader(std::optional<Commands> command);

}  // namespace scrivly
