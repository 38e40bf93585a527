#pragma once
// The icon in the notification area and its menu.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"
#include "platform/window_events.h"
#include "png/png_decoder.h"

namespace tolmur::platform {

struct TrayMenuItem {
  std::string id;
  std::string text;
};

struct TraySettings {
  std::string id;
  std::string tooltip;
  const RgbaImage* icon = nullptr;
  std::vector<TrayMenuItem> menu;
  bool menu_on_left_click = false;
  std::function<void(std::string_view item_id)> on_menu;
  std::function<void(const TrayIconClick&)> on_icon;
};

// Present while held.
class Tray {
 public:
  virtual ~Tray() = default;
};

struct TrayBuild {
  std::unique_ptr<Tray> tray;  // nullptr on failure, `status` then says why
  Status status = Status::success();
};

// Needs the backend's toolkit to be running; on the main thread only.
TrayBuild build_tray(TraySettings settings);

}  // namespace tolmur::platform
