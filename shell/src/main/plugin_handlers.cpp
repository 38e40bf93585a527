/*
 * Registers the bridge handlers behind the page's event, opener and notification commands. The
 * ports are moved into one shared block, and the lambdas that call out hold it by shared pointer,
 * so it outlives the registering call.
 */
#include "main/plugin_handlers.h"

#include <memory>

namespace tolmur {
namespace {

// Gives an empty string when the value is no object, lacks the member or holds something other
// than a string, so a malformed notice is not an error.
std::string optional_text(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return {};
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void add_plugin_handlers(Bridge& bridge, PluginPorts ports) {
  auto shared = std::make_shared<PluginPorts>(std::move(ports));

  // The page keeps its handlers itself; the shell delivers every event to the page, and a listen
  // that the tables refuse never reaches here.
  bridge.set_plugin_handler("plugin:event|listen", [](const CommandCall& call, const Caller&) {
    required_string(call, "event");
    auto handler = call.args.find("handler");
    // Only an unsigned JSON integer passes: 7 does, while -1, 7.0 and "7" are refused.
    if (handler == call.args.end() || !handler->is_number_unsigned()) {
      throw InvalidArgument(invalid_argument_text("handler", call.command, "a whole number"));
    }
    // The page's own handler number is the answer, so no listener table or counter is needed here.
    return CommandResult::ok(*handler);
  });
  bridge.set_plugin_handler("plugin:event|unlisten", [](const CommandCall& call, const Caller&) {
    required_string(call, "event");
    return CommandResult::ok();
  });

  bridge.set_plugin_handler("plugin:opener|open_url", [shared](const CommandCall& call, const Caller&) {
    shared->open_url(required_string(call, "url"));
    return CommandResult::ok();
  });

  bridge.set_plugin_handler("plugin:notification|notify", [shared](const CommandCall& call, const Caller&) {
    auto options = call.args.find("options");
    // A call without "options" is read as if its arguments were the notice itself.
    const nlohmann::json& notice = options != call.args.end() ? *options : call.args;
    std::string title = optional_text(notice, "title");
    // An empty title counts as a missing one; a missing body is sent as empty text.
    shared->notify(title.empty() ? shared->notification_title : title, optional_text(notice, "body"));
    return CommandResult::ok();
  });
  bridge.set_plugin_handler("plugin:notification|is_permission_granted",
                            [](const CommandCall&, const Caller&) { return CommandResult::ok(true); });
  bridge.set_plugin_handler("plugin:notification|request_permission",
                            [](const CommandCall&, const Caller&) { return CommandResult::ok("granted"); });
}

}  // namespace tolmur
