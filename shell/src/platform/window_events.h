#pragma once
// What the backend hands to the shell's window and tray handlers.
#include <string_view>

#include "platform/status.h"

namespace tolmur::platform {

// A request to close a window (title-bar button, Alt+F4, the window manager's close).
class CloseRequest {
 public:
  virtual ~CloseRequest() = default;
  virtual std::string_view window_label() const = 0;
  // The window stays open; without this the close goes ahead.
  virtual void prevent_close() = 0;
  virtual Status hide_window() = 0;
};

// A tray icon event as the handlers read it.
struct TrayIconClick {
  enum class Type { Click, DoubleClick, Enter, Move, Leave };
  enum class Button { Left, Right, Middle };
  enum class ButtonState { Up, Down };
  Type type = Type::Click;
  Button button = Button::Left;      // clicks only
  ButtonState state = ButtonState::Up;  // clicks only
  int x = 0;
  int y = 0;
};

// The application's event loop.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Asks the loop to end, the process then exiting with `code`. When the request cannot be delivered the
  // backend cleans up and ends the process at once with `code`.
  virtual void exit_app(int code) = 0;
};

}  // namespace tolmur::platform
