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

// One of the shell's own pages: its page scheme and host, nothing else in the origin. Documents the
// page makes itself (blob:, data:, about:) are not.
bool is_embedded_page(std::string_view uri);

// The addresses the system's default handler is asked to open.
bool opens_externally(std::string_view scheme);

enum class NavigationDecision { Allow, OpenExternally, Refuse };

// WebKitGTK does not say which frame navigates. Only what the user does goes to the system; an https
// load without a gesture is let through as a frame's (the content security policy admits https
// frames), and when it turns out to be the main frame's, its answer is refused (`decide_response`).
NavigationDecision decide_navigation(std::string_view scheme, bool user_gesture);

// No second web view ever opens; the address of one the user asked for goes to the system.
bool new_window_opens_externally(std::string_view scheme, bool user_gesture);

enum class ResponseDecision { Use, Download, Ignore };

// The answer to a load of the main frame's own document: the main window shows only the shell's
// pages, while a file it is given to save (`is_download`) is still saved.
ResponseDecision decide_main_frame_response(std::string_view uri, bool is_download);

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

// `page_uri` is the address the web view itself shows (not the asking frame's), absent when it could
// not be read.
PermissionDecision decide_permission(PermissionKind kind, std::optional<std::string_view> page_uri);

}  // namespace tolmur
