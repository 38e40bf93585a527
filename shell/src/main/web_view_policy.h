#pragma once
// What the main window's web view may load, open and use. The page lives on the shell's own page
// scheme; everything else belongs to the system's default handlers.
#include <optional>
#include <string_view>

namespace tolmur {

inline constexpr std::string_view kPageScheme = "tolmur-app";
inline constexpr std::string_view kPageHost = "localhost";
inline constexpr std::string_view kPageOrigin = "tolmur-app://localhost";

// Schemes are compared as the URL parser gives them (lower case). The page is served only from the
// page scheme, so no http or https host counts as the shell's own.
bool is_internal_url(std::string_view scheme);

// The addresses the system's default handler is asked to open.
bool opens_externally(std::string_view scheme);

enum class NavigationDecision { Allow, Refuse };

// Top-level navigations leave only to the system; a frame inside the page may show any https page
// (the content security policy admits https frames), which must not be sent to the browser.
NavigationDecision decide_navigation(std::string_view scheme, bool main_frame);

enum class PermissionKind {
  Microphone,
  Camera,
  ScreenCapture,
  DeviceInfo,
  Geolocation,
  Notifications,
  ClipboardRead,
  PointerLock,
  MediaKeySystem,
  WebsiteDataAccess,
  Unknown,
};

enum class PermissionDecision { Allow, Deny, Default };

// `page_scheme` is the scheme of the address the web view itself shows (not the asking frame's),
// absent when it could not be read or parsed.
PermissionDecision decide_permission(PermissionKind kind, std::optional<std::string_view> page_scheme);

}  // namespace tolmur
