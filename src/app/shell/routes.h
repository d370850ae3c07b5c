#pragma once
// The route table: AppLayout at "/" with every page below it.

#include "platform/ui/router.h"

namespace scrivly {

ui::Route app_routes();

}  // namespace scrivly
