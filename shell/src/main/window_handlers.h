#pragma once
// Handlers of the window operations the page calls on its own window (label "main"): the call mini
// window's size, position and stacking, and the attention request. The bridge has checked each call
// against the permission tables before a handler runs.
#include <functional>

#include "main/bridge.h"
#include "platform/window_operations.h"

namespace tolmur {

// `main_window` gives the window labelled "main", or nullptr while it does not exist.
void add_window_handlers(Bridge& bridge, std::function<platform::WindowOperations*()> main_window);

}  // namespace tolmur
