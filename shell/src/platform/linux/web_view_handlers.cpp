/*
 * Connects a WebKitGTK view and its context to the shell's policy functions. Signal callbacks turn
 * WebKit's objects into plain values (a scheme, a user gesture, a permission kind), ask the
 * policy, and carry the answer out: load, ignore, download, or open with the desktop's handler. A
 * navigation is judged first by its address and, for the main frame, again by its response;
 * on_load_changed then checks what was really committed. Downloads take a separate path, with one
 * DownloadWatch shared by the callbacks of each download. State lives on the GObject it serves and
 * is freed with it.
 */
#include "platform/linux/web_view_handlers.h"

#include <filesystem>
#include <optional>

#include <libsoup/soup.h>

#include "main/downloads.h"
#include "main/web_view_policy.h"
#include "platform/linux/system_handlers.h"
#include "url/url.h"

namespace tolmur::gtk {
namespace {

void open_external_url(const char* uri) {
  if (!uri) return;
  // The scheme is tested here again, whatever the caller decided, and the desktop gets the parsed
  // URL written out anew, not the raw text from the page.
  if (auto url = parse_url(uri); url && opens_externally(url->scheme)) open_with_default_handler(url->href());
}

std::optional<std::string> scheme_of(const char* uri) {
  if (!uri) return std::nullopt;
  auto url = parse_url(uri);
  // Null and unparsable addresses look the same to callers, which treat both as not allowed.
  if (!url) return std::nullopt;
  return url->scheme;
}

// A file rather than a page: one the web view cannot show, or one its server sends as an attachment.
bool is_download(WebKitResponsePolicyDecision* decision) {
  if (!webkit_response_policy_decision_is_mime_type_supported(decision)) return true;
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
  char* disposition = nullptr;
  // The order of the tests matters: `disposition` is compared only after the header was found and
  // parsed. Otherwise it may still be null, which g_free accepts but the comparison does not.
  const bool attachment = headers && soup_message_headers_get_content_disposition(headers, &disposition, nullptr) &&
                          g_ascii_strcasecmp(disposition, "attachment") == 0;
  g_free(disposition);
  return attachment;
}

// Only the answer tells the main frame's loads from a frame's: the main frame's own document must be
// one of the shell's pages.
gboolean on_decide_response(WebKitResponsePolicyDecision* decision) {
  // FALSE leaves the decision to WebKit's default handling, so responses for frames and
  // subresources are not judged here.
  if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) return FALSE;
  const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(decision));
  switch (decide_main_frame_response(uri ? uri : "", is_download(decision))) {
    case ResponseDecision::Use:
      return FALSE;
    case ResponseDecision::Download:
      // Turns the load into a download, which then reaches on_download_started through the
      // context's signal.
      webkit_policy_decision_download(WEBKIT_POLICY_DECISION(decision));
      return TRUE;
    case ResponseDecision::Ignore:
      webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
      return TRUE;
  }
  return FALSE;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Has to come first: a response decision is a different GObject type, and the navigation cast
  // below would not fit it.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return on_decide_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool gesture = webkit_navigation_action_is_user_gesture(action);
  auto scheme = scheme_of(uri);
  // A request for a new window is ignored in each case; at most its address is opened outside.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    if (scheme && new_window_opens_externally(*scheme, gesture)) open_external_url(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // An address without a readable scheme is refused without asking the policy.
  switch (scheme ? decide_navigation(*scheme, gesture) : NavigationDecision::Refuse) {
    case NavigationDecision::Allow:
      webkit_policy_decision_use(decision);
      return TRUE;
    case NavigationDecision::OpenExternally:
      open_external_url(uri);
      // Leaves the switch for the ignore below, so the view stays on its page while the link opens
      // elsewhere.
      break;
    case NavigationDecision::Refuse:
      break;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.open and friends: never a second web view.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  auto scheme = scheme_of(uri);
  if (scheme && new_window_opens_externally(*scheme, webkit_navigation_action_is_user_gesture(action))) {
    open_external_url(uri);
  }
  // Null tells WebKit that no view was made for the request.
  return nullptr;
}

// A refused or failed outside load leaves the page as it was, rather than an error page in its place.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError*, gpointer) {
  // TRUE suppresses WebKit's error page. A failure of one of the shell's own pages, or one without
  // an address, returns FALSE and gets the default treatment.
  return failing_uri && !is_embedded_page(failing_uri);
}

// The last line of defence: whatever brought the main frame elsewhere, it goes back to the app.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // Only at commit does the view's address belong to the document that is replacing the old one;
  // earlier events may still precede a redirect.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri && is_embedded_page(uri)) return;
  // index_url must itself pass is_embedded_page: if it did not, its own commit would land here
  // again and reload without end.
  webkit_web_view_load_uri(view, static_cast<WebViewHandlers*>(data)->index_url.c_str());
}

// The first match wins, so a request for camera and microphone together is judged as Camera alone.
// The order therefore decides which permission rule applies.
std::optional<PermissionKind> user_media_kind(WebKitUserMediaPermissionRequest* request) {
  if (webkit_user_media_permission_is_for_display_device(request)) return PermissionKind::ScreenCapture;
  if (webkit_user_media_permission_is_for_video_device(request)) return PermissionKind::Camera;
  if (webkit_user_media_permission_is_for_audio_device(request)) return PermissionKind::Microphone;
  return std::nullopt;
}

PermissionKind permission_kind(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    // A media request that matches no known device still gets a kind, Unknown, so the policy
    // decides on it as well.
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
  // Without a callback the policy receives no page address, and has to decide with that missing.
  std::optional<std::string> page = handlers.webview_url ? handlers.webview_url() : std::nullopt;
  switch (decide_permission(permission_kind(request), page)) {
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

// The state of one download: created in on_download_started, filled in by the callbacks below and
// deleted together with the WebKitDownload.
struct DownloadWatch {
  std::string title;
  bool failed = false;
  std::optional<std::filesystem::path> placeholder = std::nullopt;  // the empty file claimed for this download
};

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer data) {
  auto* watch = static_cast<DownloadWatch*>(data);
  std::string url_path;
  if (const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download))) {
    // The URL's path is the second source for a file name, next to the server's suggestion. An
    // opaque path, as in a data: URL, is left out and url_path stays empty.
    if (auto url = parse_url(uri); url && !url->has_opaque_path()) url_path = url->pathname();
  }
  std::string name = download_file_name(suggested_filename ? suggested_filename : "", url_path);
  // claim_new_file creates the file as it claims the name, so two downloads with the same name
  // cannot end up with one path.
  DownloadPath target = claim_download_path(resolve_download_dir(), name, claim_new_file);
  if (target.claimed) {
    watch->placeholder = target.path;
    // The file there is the empty one just claimed for this very download.
    webkit_download_set_allow_overwrite(download, TRUE);
  }
  // Also set when nothing could be claimed. Overwriting then stays off, so a file already at that
  // path makes the download fail instead of being replaced.
  webkit_download_set_destination(download, target.path.c_str());
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError*, gpointer data) {
  auto* watch = static_cast<DownloadWatch*>(data);
  // WebKit emits "finished" after "failed" too, so the flag tells on_download_finished which
  // notice to show.
  watch->failed = true;
  if (!watch->placeholder) return;
  std::error_code error;
  // Removes nothing but the untouched placeholder: symlink_status does not follow a link put in
  // its place, and a file that already received bytes, even 10 of them, is kept.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(*watch->placeholder, error)) &&
      std::filesystem::file_size(*watch->placeholder, error) == 0 && !error) {
    std::filesystem::remove(*watch->placeholder, error);
  }
}

void on_download_finished(WebKitDownload*, gpointer data) {
  auto* watch = static_cast<DownloadWatch*>(data);
  show_notification(watch->title, download_notice_body(!watch->failed));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* watch = new DownloadWatch{*static_cast<std::string*>(data)};
  // Tying the watch to the download keeps the pointer valid for the three handlers below, with no
  // clean-up needed in "finished" or "failed".
  g_object_set_data_full(G_OBJECT(download), "tolmur-download-watch", watch,
                         [](gpointer p) { delete static_cast<DownloadWatch*>(p); });
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), watch);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), watch);
  g_signal_connect(download, "finished", G_CALLBACK(on_download_finished), watch);
}

}  // namespace

// Call it once per view. The handlers move to the heap and belong to the view; a second call would
// replace them under the same key and free the first set, while the signals connected earlier
// still point to it.
void attach_view_handlers(WebKitWebView* view, WebViewHandlers handlers) {
  auto* owned = new WebViewHandlers(std::move(handlers));
  g_object_set_data_full(G_OBJECT(view), "tolmur-view-handlers", owned,
                         [](gpointer p) { delete static_cast<WebViewHandlers*>(p); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), owned);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), owned);
}

// Call it once per context, for the same reason: the title is owned by the context under a fixed
// key, and the connected signal keeps a bare pointer to it. Each download copies the title into
// its own watch.
void attach_download_handlers(WebKitWebContext* context, std::string notification_title) {
  auto* title = new std::string(std::move(notification_title));
  g_object_set_data_full(G_OBJECT(context), "tolmur-download-title", title,
                         [](gpointer p) { delete static_cast<std::string*>(p); });
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), title);
}

}  // namespace tolmur::gtk
