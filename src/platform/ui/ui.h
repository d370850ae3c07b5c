#pragma once
// The component framework in one include: elements, hooks, state, router and the built-in
// components. See hooks.h for writing function components and the event dispatch order,
// component.h for struct components, tree.h for the render loop's interface, async_hooks.h for futures and headless.h for
// tests.

#include "platform/ui/border.h"
#include "platform/ui/component.h"
#include "platform/ui/context_provider.h"
#include "platform/ui/element.h"
#include "platform/ui/handler.h"
#include "platform/ui/hash.h"
#include "platform/ui/hooks.h"
#include "platform/ui/layout.h"
#include "platform/ui/modal.h"
#include "platform/ui/router.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/state.h"
#include "platform/ui/text_element.h"
#include "platform/ui/tree_select.h"
#include "platform/ui/view.h"
#include "platform/ui/widget_element.h"
