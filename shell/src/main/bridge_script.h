#pragma once
// The script the shell puts into its own top-level pages at document start, and the snippet that
// delivers a shell event to the page's listeners.
#include <string>
#include <string_view>

namespace tolmur {

// Name of the web view's script message handler the page posts its calls to.
inline constexpr std::string_view kBridgeHandlerName = "tolmur";

std::string bridge_script(std::string_view key);

// `payload_json` is the event's payload as JSON text ("null" for none).
std::string emit_script(std::string_view key, std::string_view event, std::string_view payload_json);

}  // namespace tolmur
