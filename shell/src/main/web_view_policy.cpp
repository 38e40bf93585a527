#include "main/web_view_policy.h"

namespace tolmur {

bool is_internal_url(std::string_view scheme) {
  return scheme == "blob" || scheme == "data" || scheme == "about" || scheme == kPageScheme;
}

bool opens_externally(std::string_view scheme) {
  return scheme == "tel" || scheme == "http" || scheme == "https" || scheme == "mailto";
}

NavigationDecision decide_navigation(std::string_view scheme, bool main_frame) {
  if (is_internal_url(scheme)) return NavigationDecision::Allow;
  if (!main_frame && scheme == "https") return NavigationDecision::Allow;
  return NavigationDecision::Refuse;
}

PermissionDecision decide_permission(PermissionKind kind, std::optional<std::string_view> page_scheme) {
  switch (kind) {
    case PermissionKind::Microphone:
    case PermissionKind::Camera:
    case PermissionKind::ScreenCapture:
    case PermissionKind::DeviceInfo:
      return page_scheme && is_internal_url(*page_scheme) ? PermissionDecision::Allow : PermissionDecision::Deny;
    default:
      return PermissionDecision::Default;
  }
}

}  // namespace tolmur
