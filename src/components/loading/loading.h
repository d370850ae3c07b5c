#pragma once
// Loading: a small bordered box in the middle of the area with a turning spinner and a tip,
// shown while something loads. The spinner moves one frame every 150 ms while it is shown.

#include <cstdint>
#include <string>

#include "platform/ui/ui.h"

namespace scrivly {

struct LoadingProps {
  std::string tip{};
};

// The frame shown at `step`: "|", "/", "-", "\".
const char* spinner_frame(std::int8_t step);
// The step after `step`: 0..127, then 0 again.
std::int8_t next_spinner_step(std::int8_t step);

ui::Element Loading(ui::Hooks& hooks, LoadingProps props);

}  // namespace scrivly
