#pragma once
// The two scripts the shell puts into its own top-level pages at document start, and the snippet
// that delivers a shell event to the page's listeners.
//
// The bridge lives in a script world of its own: only there is the script message handler visible
// and only there is the per-run key held, so neither the page's scripts nor any frame can reach
// them. The page's world gets a thin object that hands calls to the bridge world as DOM events
// carrying strings, the one thing both worlds see alike.
#include <string>
#include <string_view>

namespace tolmur {

// Name of the web view's script message handler the bridge world posts its calls to.
inline constexpr std::string_view kBridgeHandlerName = "tolmur";
// Name of the script world the bridge lives in.
inline constexpr std::string_view kBridgeWorldName = "tolmur-bridge";
// The opener's command, which the bridge world passes on only after a real click of the user: one call
// per click, within this many milliseconds of it.
inline constexpr std::string_view kOpenerCommand = "plugin:opener|open_url";
inline constexpr int kOpenAfterClickMs = 10000;

// The page's `window.__TOLMUR_SHELL__` and its notifications, in the page's own world.
std::string page_script();

// The bridge world's script: it holds `key` and posts the page's calls to the handler.
std::string bridge_script(std::string_view key);

// Run in the bridge world; `payload_json` is the event's payload as JSON text ("null" for none).
std::string emit_script(std::string_view event, std::string_view payload_json);

}  // namespace tolmur
