#pragma once

#include "platform/status.h"

namespace tolmur::platform {

// A native top-level window of the application. Every request may fail; the shell's rules decide
// whether a failure matters, so each one answers a Status instead of throwing.
class Window {
 public:
  virtual ~Window() = default;

  // Leaves the minimized state.
  virtual Status unminimize() = 0;
  // Makes the window visible (and maps it when it was hidden).
  virtual Status show() = 0;
  // Gives the window the keyboard focus and raises it.
  virtual Status set_focus() = 0;
};

}  // namespace tolmur::platform
