#pragma once

#include <cstdint>
#include <optional>

#include "platform/status.h"

namespace tolmur::platform {

enum class WindowTheme { Light, Dark };

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The theme and background colours of a window and of the web view inside it.
class ThemedWindow {
 public:
  virtual ~ThemedWindow() = default;

  // Forces a theme, or follows the system's when given nothing.
  virtual Status set_window_theme(std::optional<WindowTheme> theme) = 0;
  // The theme the window shows; nothing when it cannot be told.
  virtual std::optional<WindowTheme> get_window_theme() = 0;
  virtual Status set_window_background(Rgba colour) = 0;
  virtual Status set_webview_background(Rgba colour) = 0;
};

}  // namespace tolmur::platform
