#include "platform/linux/web_view_handlers.h"

#include <filesystem>

#include "main/downloads.h"
#include "main/web_view_policy.h"
#include "platform/linux/system_handlers.h"
#include "url/url.h"

namespace tolmur::gtk {
namespace {

void open_external_url(const char* uri) {
  if (!uri) return;
  if (auto url = parse_url(uri); url && opens_externally(url->scheme)) open_with_default_handler(url->href());
}

std::optional<std::string> scheme_of(const char* uri) {
  if (!uri) return std::nullopt;
  auto url = parse_url(uri);
  if (!url) return std::nullopt;
  return url->scheme;
}

// WebKitGTK asks here about the loads of frames too, without saying which frame navigates. A frame's
// own loading of its page is neither a click nor a user's action; what the user does is judged as
// the page's navigation, so a link clicked anywhere leaves for the system browser. The bridge
// script stops the page's own scripted navigations away from the app before they get here.
bool judged_as_main_frame(WebKitNavigationAction* action) {
  WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  return type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED || type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
         type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED || webkit_navigation_action_is_user_gesture(action);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    open_external_url(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  auto scheme = scheme_of(uri);
  if (scheme && decide_navigation(*scheme, judged_as_main_frame(action)) == NavigationDecision::Allow) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  open_external_url(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open and friends: never a second web view.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  open_external_url(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  return nullptr;
}

std::optional<PermissionKind> user_media_kind(WebKitUserMediaPermissionRequest* request) {
  if (webkit_user_media_permission_is_for_display_device(request)) return PermissionKind::ScreenCapture;
  if (webkit_user_media_permission_is_for_video_device(request)) return PermissionKind::Camera;
  if (webkit_user_media_permission_is_for_audio_device(request)) return PermissionKind::Microphone;
  return std::nullopt;
}

PermissionKind permission_kind(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    return user_media_kind(WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request)).value_or(PermissionKind::Unknown);
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return PermissionKind::DeviceInfo;
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return PermissionKind::Geolocation;
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionKind::Notifications;
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return PermissionKind::ClipboardRead;
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return PermissionKind::PointerLock;
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) return PermissionKind::MediaKeySystem;
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) return PermissionKind::WebsiteDataAccess;
  return PermissionKind::Unknown;
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
  auto& handlers = *static_cast<WebViewHandlers*>(data);
  std::optional<std::string> page = handlers.webview_url ? handlers.webview_url() : std::nullopt;
  std::optional<std::string> scheme = page ? scheme_of(page->c_str()) : std::nullopt;
  switch (decide_permission(permission_kind(request), scheme)) {
    case PermissionDecision::Allow:
      webkit_permission_request_allow(request);
      return TRUE;
    case PermissionDecision::Deny:
      webkit_permission_request_deny(request);
      return TRUE;
    case PermissionDecision::Default:
      return FALSE;
  }
  return FALSE;
}

struct DownloadWatch {
  std::string title;
  bool failed = false;
};

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer) {
  std::string url_path;
  if (const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download))) {
    if (auto url = parse_url(uri); url && !url->has_opaque_path()) url_path = url->pathname();
  }
  std::string name = download_file_name(suggested_filename ? suggested_filename : "", url_path);
  std::filesystem::path target = free_download_path(resolve_download_dir(), name, [](const std::filesystem::path& p) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(p, error)) && !error;
  });
  webkit_download_set_destination(download, target.c_str());
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError*, gpointer data) { static_cast<DownloadWatch*>(data)->failed = true; }

void on_download_finished(WebKitDownload*, gpointer data) {
  auto* watch = static_cast<DownloadWatch*>(data);
  show_notification(watch->title, download_notice_body(!watch->failed));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* watch = new DownloadWatch{*static_cast<std::string*>(data)};
  g_object_set_data_full(G_OBJECT(download), "tolmur-download-watch", watch,
                         [](gpointer p) { delete static_cast<DownloadWatch*>(p); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), watch);
  g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), watch);
}

}  // namespace

void attach_view_handlers(WebKitWebView* view, WebViewHandlers handlers) {
  auto* owned = new WebViewHandlers(std::move(handlers));
  g_object_set_data_full(G_OBJECT(view), "tolmur-view-handlers", owned,
                         [](gpointer p) { delete static_cast<WebViewHandlers*>(p); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), owned);
}

void attach_download_handlers(WebKitWebContext* context, std::string notification_title) {
  auto* title = new std::string(std::move(notification_title));
  g_object_set_data_full(G_OBJECT(context), "tolmur-download-title", title,
                         [](gpointer p) { delete static_cast<std::string*>(p); });
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), title);
}

}  // namespace tolmur::gtk
