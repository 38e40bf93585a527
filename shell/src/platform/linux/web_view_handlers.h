#pragma once
// The main web view's navigation, new-window, permission and download handlers.
#include <functional>
#include <optional>
#include <string>

#include <webkit2/webkit2.h>

namespace tolmur::gtk {

struct WebViewHandlers {
  // The address the main web view shows, read when a permission request arrives.
  std::function<std::optional<std::string>()> webview_url;
  std::string notification_title;
  std::string index_url;  // where the main frame goes back to when it was brought elsewhere
};

void attach_view_handlers(WebKitWebView* view, WebViewHandlers handlers);

// Downloads are reported by the web context, whichever view started them.
void attach_download_handlers(WebKitWebContext* context, std::string notification_title);

}  // namespace tolmur::gtk
