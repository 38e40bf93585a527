/*
 * Saves window placement as JSON and works out how to put a window back. A snapshot is captured
 * into a record, stored under the window's label, and later read and turned into a restore plan
 * for the monitors present. Capturing and planning depend on each other: prev_x and prev_y carry
 * the normal position, which the plan uses for a maximized or fullscreen window. Damaged input
 * loses records but raises no parse error.
 */
#include "main/window_state.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "main/file_text.h"

namespace tolmur {
namespace {

using nlohmann::json;

// Accepts only integers that fit an int: 800 passes, while 800.0, "800" and 3000000000 do not.
std::optional<int> whole_number(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // Unsigned values are checked in their own type, since one above the signed 64-bit range would
  // turn negative if read as signed.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
  }
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<bool> flag(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// A record is taken whole or not at all: one missing or mistyped field drops it, so no default is
// mixed with saved numbers.
std::optional<WindowStateRecord> read_record(const json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto width = whole_number(object, "width"), height = whole_number(object, "height");
  const auto x = whole_number(object, "x"), y = whole_number(object, "y");
  const auto prev_x = whole_number(object, "prev_x"), prev_y = whole_number(object, "prev_y");
  const auto maximized = flag(object, "maximized"), visible = flag(object, "visible");
  const auto decorated = flag(object, "decorated"), fullscreen = flag(object, "fullscreen");
  if (!width || !height || !x || !y || !prev_x || !prev_y || !maximized || !visible || !decorated || !fullscreen)
    return std::nullopt;
  // The saved visible flag must be a boolean, but its value is not used: the record read back says
  // true, even for a window saved while hidden.
  return WindowStateRecord{*width, *height, *x, *y, *prev_x, *prev_y, *maximized, true, *decorated, *fullscreen};
}

// Edges that only touch do not overlap: a window from 0 to 1920 misses a monitor starting at 1920.
// The sums use long long because a position near the int limit plus a width would overflow.
bool overlaps(const WindowRect& a, const WindowRect& b) {
  const auto a_right = static_cast<long long>(a.x) + a.width, a_bottom = static_cast<long long>(a.y) + a.height;
  const auto b_right = static_cast<long long>(b.x) + b.width, b_bottom = static_cast<long long>(b.y) + b.height;
  return a.x < b_right && b.x < a_right && a.y < b_bottom && b.y < a_bottom;
}

}  // namespace

WindowStates parse_window_states(std::string_view text) {
  WindowStates states;
  // With exceptions off, bad JSON gives a discarded value, which is no object, so the result is an
  // empty map.
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return states;
  for (const auto& [label, value] : root.items()) {
    // A bad record is skipped by itself; the other windows keep theirs.
    if (auto record = read_record(value)) states.emplace(label, *record);
  }
  return states;
}

std::string serialize_window_states(const WindowStates& states) {
  json root = json::object();
  for (const auto& [label, r] : states) {
    // These keys must match the ones read_record asks for, as it rejects a record that lacks one.
    root[label] = {{"width", r.width},         {"height", r.height},   {"x", r.x},
                   {"y", r.y},                 {"prev_x", r.prev_x},   {"prev_y", r.prev_y},
                   {"maximized", r.maximized}, {"visible", r.visible}, {"decorated", r.decorated},
                   {"fullscreen", r.fullscreen}};
  }
  return root.dump();
}

WindowStates load_window_states(const std::filesystem::path& file) {
  const auto text = read_text_file(file);
  return text ? parse_window_states(*text) : WindowStates{};
}

bool save_window_states(const std::filesystem::path& file, const WindowStates& states) {
  return write_text_file_atomically(file, serialize_window_states(states));
}

// The size is the normal one in each case. A window maximized at 0,0 whose normal place is 100,50
// is stored with x and y 0,0 and prev_x and prev_y 100,50; otherwise both pairs hold the normal
// position.
WindowStateRecord capture_window_state(const WindowSnapshot& w) {
  const bool placed_by_state = w.maximized || w.fullscreen;
  return WindowStateRecord{w.normal.width,
                           w.normal.height,
                           placed_by_state ? w.x : w.normal.x,
                           placed_by_state ? w.y : w.normal.y,
                           w.normal.x,
                           w.normal.y,
                           w.maximized,
                           w.visible,
                           w.decorated,
                           w.fullscreen};
}

WindowRestore plan_window_restore(const WindowStateRecord& saved, const std::vector<WindowRect>& monitors) {
  WindowRestore plan;
  plan.maximized = saved.maximized;
  plan.fullscreen = saved.fullscreen;
  plan.decorated = saved.decorated;
  const bool has_size = saved.width > 0 && saved.height > 0;
  // Only the width and height carry meaning here; the zeros fill the rectangle's position.
  if (has_size) plan.size = WindowRect{0, 0, saved.width, saved.height};
  const bool by_state = saved.maximized || saved.fullscreen;
  // Without a usable size the window counts as 1 by 1, so a corner at a monitor's origin still
  // overlaps it; a width of 0 would not.
  const WindowRect placed{by_state ? saved.prev_x : saved.x, by_state ? saved.prev_y : saved.y,
                          has_size ? saved.width : 1, has_size ? saved.height : 1};
  // A position is planned only if some part of the window falls on a monitor. On a single monitor
  // 1920 wide at 0, a saved x of 1900 can be kept, while 2000 leaves the position unset.
  for (const auto& monitor : monitors) {
    if (overlaps(placed, monitor)) {
      plan.position = WindowRect{placed.x, placed.y, 0, 0};
      break;
    }
  }
  return plan;
}

}  // namespace tolmur
