#pragma once
// Handlers of the plugin commands the page calls beyond the application info: event listening, the
// URL opener and notifications. The bridge has already checked each call against the permission
// tables (and, for open_url, the opener's scope) before a handler runs.
#include <functional>
#include <string>
#include <string_view>

#include "main/bridge.h"

namespace tolmur {

struct PluginPorts {
  std::function<void(std::string_view url)> open_url;
  std::function<void(std::string_view title, std::string_view body)> notify;
  std::string notification_title;  // used when the page gives none
};

void add_plugin_handlers(Bridge& bridge, PluginPorts ports);

}  // namespace tolmur
