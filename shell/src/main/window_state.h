#pragma once
// The remembered placement of the program's windows (".window-state.json" in the configuration folder) and the
// rules that turn a live window into a record and a record back into what to apply to a new window.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolmur {

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

struct WindowStateRecord {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  int prev_x = 0;  // where the window stood before it was last maximized
  int prev_y = 0;
  bool maximized = false;
  bool visible = true;
  bool decorated = true;
  bool fullscreen = false;
  bool operator==(const WindowStateRecord&) const = default;
};

// By window label.
using WindowStates = std::map<std::string, WindowStateRecord>;

// Entries that are not objects with all ten fields of the right kinds are skipped; a text that is not one JSON
// object gives no entries. A saved `visible: false` is read as visible: the main window is never hidden at start.
WindowStates parse_window_states(std::string_view text);
std::string serialize_window_states(const WindowStates& states);

// A missing or unreadable file reads as no entries.
WindowStates load_window_states(const std::filesystem::path& file);
// Never leaves half a file behind (see write_text_file_atomically). False on failure.
bool save_window_states(const std::filesystem::path& file, const WindowStates& states);

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// A live window as the platform sees it when the program ends.
struct WindowSnapshot {
  WindowRect normal;      // the last size and position while neither maximized nor fullscreen
  int x = 0;              // where it stands now
  int y = 0;
  bool maximized = false;
  bool fullscreen = false;
  bool visible = true;
  bool decorated = true;
};

WindowStateRecord capture_window_state(const WindowSnapshot& window);

// What to apply to a window that is being created from its saved record.
struct WindowRestore {
  std::optional<WindowRect> size;      // only width and height are meaningful
  std::optional<WindowRect> position;  // only x and y are meaningful
  bool maximized = false;
  bool fullscreen = false;
  bool decorated = true;
  bool operator==(const WindowRestore&) const = default;
};

// The size is restored when it is positive. The position (for a maximized window: the one it had before, so that
// leaving the maximized state brings it back there) only when the window would overlap one of the monitors, so a
// placement saved on a monitor that is gone never puts the window out of sight.
WindowRestore plan_window_restore(const WindowStateRecord& saved, const std::vector<WindowRect>& monitors);

}  // namespace tolmur
