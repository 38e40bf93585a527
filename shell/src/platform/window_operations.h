#pragma once

#include <optional>

#include "platform/status.h"
#include "platform/window.h"

namespace tolmur::platform {

// Sizes and positions the page sets are logical pixels; the ones the window reports are physical.
struct LogicalSize {
  double width = 0, height = 0;
};
struct LogicalPosition {
  double x = 0, y = 0;
};
struct PhysicalSize {
  int width = 0, height = 0;
};
struct PhysicalPosition {
  int x = 0, y = 0;
};

// What the page may do with its own window: the call mini window and the attention request.
class WindowOperations : public Window {
 public:
  // Physical pixels per logical pixel.
  virtual double scale_factor() = 0;
  // The size of the window's content area.
  virtual PhysicalSize inner_size() = 0;
  // The position of the window's frame on the screen.
  virtual PhysicalPosition outer_position() = 0;
  // Nothing removes the minimum.
  virtual Status set_min_size(std::optional<LogicalSize> size) = 0;
  virtual Status set_size(LogicalSize size) = 0;
  virtual Status set_position(LogicalPosition position) = 0;
  virtual Status set_always_on_top(bool on) = 0;
  // Marks the window as wanting the user until it gets the focus; false withdraws the request.
  virtual Status request_user_attention(bool on) = 0;
};

}  // namespace tolmur::platform
