#pragma once

#include "platform/app.h"

namespace tolmur {

// Brings the main window to the front: unminimize, show, focus, each tried whatever the previous
// one answered. Does nothing while the window does not exist.
void show_main_window(platform::App& app);

}  // namespace tolmur
