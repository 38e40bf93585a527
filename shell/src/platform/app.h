#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/deep_links.h"
#include "platform/status.h"
#include "platform/window.h"

namespace tolmur::platform {

// The running application as the shell's rules see it: its windows, its event channel to the page
// and its facilities. The backend owns every object it hands out; pointers stay valid for the run.
// Everything here is called on the main thread.
class App {
 public:
  virtual ~App() = default;

  // The window labelled "main", or nullptr while it does not exist.
  virtual Window* main_window() = 0;

  // Sends `event` with `payload` to every web view and to every native listener of `event`
  // (listeners run before emit returns).
  virtual Status emit(std::string_view event, const nlohmann::json& payload) = 0;

  // Registers a native listener of `event` for the rest of the run. It receives the payload as the
  // JSON text it was emitted with.
  virtual void listen(std::string event, std::function<void(std::string_view payload)> listener) = 0;

  // The deep-link facility, or nullptr when it is not attached.
  virtual DeepLinks* deep_links() = 0;
};

}  // namespace tolmur::platform
