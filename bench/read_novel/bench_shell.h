#pragma once
// The application's states around the local reading page, as the benchmark draws it.

#include <string>

#include "platform/ui/ui.h"

namespace scrivly::bench {

struct ShellProps {
  std::string path;
};

// The reading page of the local novel at `path`, with the states the application provides.
ui::Element Shell(ui::Hooks& hooks, ShellProps props);

}  // namespace scrivly::bench
