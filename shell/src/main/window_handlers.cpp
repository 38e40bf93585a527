/*
 * Exposes the main window's operations to the page as bridge commands. Each registered handler
 * checks the label, looks the window up afresh, and only then runs the operation with its own
 * arguments. Sizes and positions sent by the page are brought to logical units before they reach
 * the window. Malformed arguments end in an exception, while a missing window or a refused
 * operation comes back as a failed result.
 */
#include "main/window_handlers.h"

#include <cmath>
#include <memory>
#include <string>

namespace tolmur {
namespace {

using platform::WindowOperations;

constexpr std::string_view kMainLabel = "main";

// Carries the platform's message to the page when the operation fails; a success has no value.
CommandResult from(const platform::Status& status) {
  return status.ok() ? CommandResult::ok() : CommandResult::fail(status.message());
}

// The error names "value" rather than the field, since that is the argument the page passed. A
// missing field, a non-number and an infinite number are treated alike.
double finite_number(const nlohmann::json& object, const char* field, const CommandCall& call) {
  auto it = object.find(field);
  if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    throw InvalidArgument(invalid_argument_text("value", call.command, "a logical or physical size or position"));
  }
  return it->get<double>();
}

// `{"Logical": {a, b}}` as given, `{"Physical": {a, b}}` divided by the window's scale factor.
std::pair<double, double> logical_pair(const CommandCall& call, const char* a, const char* b, WindowOperations& window) {
  auto value = call.args.find("value");
  const char* expected = "a logical or physical size or position";
  // Exactly one member is required, so an object giving both units is refused instead of one being
  // picked. It also makes the reads through begin() below valid.
  if (value == call.args.end() || !value->is_object() || value->size() != 1) {
    throw InvalidArgument(invalid_argument_text("value", call.command, expected));
  }
  const std::string unit = value->begin().key();
  const nlohmann::json& inner = value->begin().value();
  if (!inner.is_object() || (unit != "Logical" && unit != "Physical")) {
    throw InvalidArgument(invalid_argument_text("value", call.command, expected));
  }
  double first = finite_number(inner, a, call);
  double second = finite_number(inner, b, call);
  // At a scale factor of 2, a physical 800 by 600 becomes 400 by 300. The scale is asked for at
  // each call because it belongs to the window, not to the message.
  if (unit == "Physical") {
    double scale = window.scale_factor();
    first /= scale;
    second /= scale;
  }
  return {first, second};
}

// Numbers and strings are not converted: 1 or "true" is refused.
bool required_value_bool(const CommandCall& call) {
  auto value = call.args.find("value");
  if (value == call.args.end() || !value->is_boolean()) {
    throw InvalidArgument(invalid_argument_text("value", call.command, "a boolean"));
  }
  return value->get<bool>();
}

using WindowHandler = std::function<CommandResult(const CommandCall&, WindowOperations&)>;

}  // namespace

// Registration does not need the window to exist: the function that finds it is kept and called
// anew for each command addressed to it. No window pointer is held between calls.
void add_window_handlers(Bridge& bridge, std::function<WindowOperations*()> main_window) {
  // The lookup sits behind a shared pointer so that the stored handlers share one function object,
  // which lives on after this call returns.
  auto lookup = std::make_shared<std::function<WindowOperations*()>>(std::move(main_window));
  auto add = [&bridge, lookup](std::string_view command, WindowHandler handler) {
    // "show" is registered as "plugin:window|show".
    bridge.set_plugin_handler("plugin:window|" + std::string(command),
                              [lookup, handler = std::move(handler)](const CommandCall& call, const Caller&) {
                                std::string label = required_string(call, "label");
                                // Another label skips the lookup and gets the same answer as a
                                // main window that does not exist.
                                WindowOperations* window = label == kMainLabel ? (*lookup)() : nullptr;
                                if (!window) return CommandResult::fail("window not found");
                                return handler(call, *window);
                              });
  };

  add("scale_factor", [](const CommandCall&, WindowOperations& w) { return CommandResult::ok(w.scale_factor()); });
  add("inner_size", [](const CommandCall&, WindowOperations& w) {
    auto size = w.inner_size();
    // Size and position go out in the numbers the window reports; only incoming values are
    // converted.
    return CommandResult::ok({{"width", size.width}, {"height", size.height}});
  });
  add("outer_position", [](const CommandCall&, WindowOperations& w) {
    auto position = w.outer_position();
    return CommandResult::ok({{"x", position.x}, {"y", position.y}});
  });
  add("set_min_size", [](const CommandCall& call, WindowOperations& w) {
    auto value = call.args.find("value");
    // Null or an absent value removes the minimum. The test must come before logical_pair, which
    // throws for both.
    if (value == call.args.end() || value->is_null()) return from(w.set_min_size(std::nullopt));
    auto [width, height] = logical_pair(call, "width", "height", w);
    return from(w.set_min_size(platform::LogicalSize{width, height}));
  });
  add("set_size", [](const CommandCall& call, WindowOperations& w) {
    // Unlike the minimum size, the size itself cannot be left out or null.
    auto [width, height] = logical_pair(call, "width", "height", w);
    return from(w.set_size({width, height}));
  });
  add("set_position", [](const CommandCall& call, WindowOperations& w) {
    auto [x, y] = logical_pair(call, "x", "y", w);
    return from(w.set_position({x, y}));
  });
  add("set_always_on_top", [](const CommandCall& call, WindowOperations& w) {
    return from(w.set_always_on_top(required_value_bool(call)));
  });
  add("show", [](const CommandCall&, WindowOperations& w) { return from(w.show()); });
  add("unminimize", [](const CommandCall&, WindowOperations& w) { return from(w.unminimize()); });
  add("set_focus", [](const CommandCall&, WindowOperations& w) { return from(w.set_focus()); });
  // {type: "Informational" | "Critical"} asks; null withdraws. Both kinds mark the window the same way here.
  add("request_user_attention", [](const CommandCall& call, WindowOperations& w) {
    auto value = call.args.find("value");
    if (value == call.args.end() || value->is_null()) return from(w.request_user_attention(false));
    // A value that is no object has no member to look up, so end() merely fills the variable.
    auto type = value->is_object() ? value->find("type") : value->end();
    // The order of the tests matters: the iterator is dereferenced only once the value is known to
    // be an object that holds the member.
    if (!value->is_object() || type == value->end() || !type->is_string() ||
        (*type != "Informational" && *type != "Critical")) {
      throw InvalidArgument(invalid_argument_text("value", call.command, "null or an attention type"));
    }
    return from(w.request_user_attention(true));
  });
}

}  // namespace tolmur
