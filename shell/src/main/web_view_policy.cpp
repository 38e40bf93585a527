/*
 * Answers the web view's questions about navigation, new windows, main-frame responses and
 * permissions. The functions keep no state: the answer follows from the scheme or address, the
 * user gesture and the kind of request.
 */
#include "main/web_view_policy.h"

#include "url/url.h"

namespace tolmur {

bool is_internal_url(std::string_view scheme) {
  return scheme == "blob" || scheme == "data" || scheme == "about" || scheme == kPageScheme;
}

bool is_embedded_page(std::string_view uri) {
  std::optional<Url> url = parse_url(uri);
  // The host alone is not enough: a port, user name or password also makes the address foreign.
  return url && url->scheme == kPageScheme && url->host == kPageHost && !url->port && url->username.empty() &&
         url->password.empty();
}

bool opens_externally(std::string_view scheme) {
  return scheme == "tel" || scheme == "http" || scheme == "https" || scheme == "mailto";
}

NavigationDecision decide_navigation(std::string_view scheme, bool user_gesture) {
  if (is_internal_url(scheme)) return NavigationDecision::Allow;
  if (user_gesture && opens_externally(scheme)) return NavigationDecision::OpenExternally;
  // Plain http gets no such passage: without a gesture it is refused, and with one it opens
  // externally.
  if (!user_gesture && scheme == "https") return NavigationDecision::Allow;
  return NavigationDecision::Refuse;
}

bool new_window_opens_externally(std::string_view scheme, bool user_gesture) {
  return user_gesture && opens_externally(scheme);
}

ResponseDecision decide_main_frame_response(std::string_view uri, bool is_download) {
  // Tested first, so one of the shell's own pages is used even when is_download is set.
  if (is_embedded_page(uri)) return ResponseDecision::Use;
  return is_download ? ResponseDecision::Download : ResponseDecision::Ignore;
}

PermissionDecision decide_permission(PermissionKind kind, std::optional<std::string_view> page_uri) {
  switch (kind) {
    case PermissionKind::Microphone:
    case PermissionKind::Camera:
    case PermissionKind::ScreenCapture:
    case PermissionKind::DeviceInfo:
      // An address that could not be read denies the request.
      return page_uri && is_embedded_page(*page_uri) ? PermissionDecision::Allow : PermissionDecision::Deny;
    default:
      return PermissionDecision::Default;
  }
}

}  // namespace tolmur
