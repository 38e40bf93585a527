/*
 * Gives the rest of the program its test and local-run settings, in two sets of the same functions
 * chosen at compile time by TOLMUR_DEVELOPMENT_BUILD. The development set reads the environment
 * and the command line and wires WebDriver sessions to the existing main web view; the other set
 * gives fixed answers. Callers need no conditionals of their own, but a signature changed in one
 * set must change in the other.
 */
#include "platform/linux/development.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace tolmur::gtk {

#ifdef TOLMUR_DEVELOPMENT_BUILD

namespace {

// An empty variable counts as unset. The pointer refers to the environment itself, so callers must
// not free it.
const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

SchemeHandlerRole scheme_handler_role() { return kDevelopmentHandler; }
const char* development_url_opener() { return setting("TOLMUR_URL_OPENER"); }
const char* development_trusted_cert() { return setting("TOLMUR_TRUST_CERT"); }
const char* development_trusted_host() { return setting("TOLMUR_TRUST_HOST"); }
bool development_mock_media() {
  const char* value = setting("TOLMUR_MOCK_MEDIA");
  // Only the exact text "1" turns this on; "true" or "yes" does not.
  return value && std::string_view(value) == "1";
}

bool take_automation_flag(std::vector<std::string>& args) {
  if (args.empty()) return false;
  // The search starts after the program name, which is why an empty list is turned away first.
  // Only the first match is removed: {"app", "--automation", "x"} becomes {"app", "x"}.
  auto found = std::find(args.begin() + 1, args.end(), "--automation");
  if (found == args.end()) return false;
  args.erase(found);
  return true;
}

WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, WebKitSettings* settings,
                            bool automation) {
  // WebKit accepts is-controlled-by-automation only at construction, so it cannot be set on the
  // view later.
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "settings", settings, "is-controlled-by-automation", automation ? TRUE : FALSE,
                                      nullptr));
}

namespace {

struct AutomationTarget {
  std::string product_name;
  std::function<WebKitWebView*()> main_view;
};

// Hands the session the view that already exists instead of making a new one.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<AutomationTarget*>(data)->main_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference to the info, so this one can be dropped.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), target);
}

}  // namespace

void allow_automation(WebKitWebContext* context, const std::string& product_name,
                      std::function<WebKitWebView*()> main_view) {
  auto* target = new AutomationTarget{product_name, std::move(main_view)};
  // The context owns the target and deletes it when it is finalized, so the signal handlers can
  // use the raw pointer. Call this once per context: storing under the same key again would delete
  // the target the first handler still uses.
  g_object_set_data_full(G_OBJECT(context), "tolmur-automation-target", target,
                         [](gpointer p) { delete static_cast<AutomationTarget*>(p); });
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), target);
}

#else

// The names stay out of the program altogether, so nothing in the environment or on the command
// line can turn these on in a release build.
SchemeHandlerRole scheme_handler_role() { return kInstalledHandler; }
// Null means "not set" to callers; trust_development_certificate, for one, then returns without
// touching the context.
const char* development_url_opener() { return nullptr; }
const char* development_trusted_cert() { return nullptr; }
const char* development_trusted_host() { return nullptr; }
bool development_mock_media() { return false; }
bool take_automation_flag(std::vector<std::string>&) { return false; }

WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, WebKitSettings* settings,
                            bool) {
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                      "settings", settings, nullptr));
}

void allow_automation(WebKitWebContext*, const std::string&, std::function<WebKitWebView*()>) {}

#endif

}  // namespace tolmur::gtk
