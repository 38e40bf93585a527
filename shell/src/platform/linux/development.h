#pragma once
// Settings only a development build reads, so the end-to-end tests and local runs can stand in for
// the desktop. A release build (TOLMUR_DEVELOPMENT off) answers "not set" to every one of them and
// carries none of their names:
//   TOLMUR_URL_OPENER        a command that receives addresses instead of the system's handler
//   TOLMUR_TRUST_CERT        a PEM certificate the web view trusts for TOLMUR_TRUST_HOST (the local
//   TOLMUR_TRUST_HOST        service double's certificate made at test time)
//   TOLMUR_MOCK_MEDIA        "1": the web view offers mock microphone and camera devices
//   --automation             (an argument) WebDriver may drive the main web view
#include <functional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/linux/deep_links_linux.h"

namespace tolmur::gtk {

// The desktop entry the link handler is written as: a development build's has a name of its own, so
// that it never replaces the installed program's.
SchemeHandlerRole scheme_handler_role();

const char* development_url_opener();
const char* development_trusted_cert();
const char* development_trusted_host();
bool development_mock_media();

// Removes the automation argument from `args` and answers whether it was there; a release build
// leaves `args` alone and answers false.
bool take_automation_flag(std::vector<std::string>& args);

// A new web view, marked as driven by WebDriver when `automation` is set (never in a release build).
WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content, WebKitSettings* settings,
                            bool automation);

// Lets a WebDriver session drive the web view `main_view` gives; a release build does nothing.
void allow_automation(WebKitWebContext* context, const std::string& product_name,
                      std::function<WebKitWebView*()> main_view);

}  // namespace tolmur::gtk
