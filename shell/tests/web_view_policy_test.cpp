#include "main/web_view_policy.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

TEST(WebViewPolicy, InternalAddressesAreThePagesOwnSchemes) {
  // The argument is the bare scheme, without colon or address.
  for (const char* scheme : {"tolmur-app", "blob", "data", "about"}) EXPECT_TRUE(is_internal_url(scheme)) << scheme;
  for (const char* scheme : {"https", "http", "file", "ftp", "mailto", "tel", "tolmur", "javascript"}) {
    EXPECT_FALSE(is_internal_url(scheme)) << scheme;
  }
}

TEST(WebViewPolicy, EmbeddedPagesAreThePageSchemeAndHostOnly) {
  for (const char* uri : {"tolmur-app://localhost/index.html", "tolmur-app://localhost/c/abc?x=1"}) {
    EXPECT_TRUE(is_embedded_page(uri)) << uri;
  }
  // The right host alone isn't enough: a port or a user name beside localhost fails too, and so
  // does a blob address that merely contains the page's.
  for (const char* uri : {"tolmur-app://evil/index.html", "tolmur-app://localhost:8080/", "tolmur-app://u@localhost/",
                          "blob:tolmur-app://localhost/5d3c", "data:text/html,x", "about:blank", "about:srcdoc",
                          "https://localhost/", "", "not a url"}) {
    EXPECT_FALSE(is_embedded_page(uri)) << uri;
  }
}

TEST(WebViewPolicy, OnlyTheFourOutsideSchemesOpenInTheSystem) {
  for (const char* scheme : {"https", "http", "mailto", "tel"}) EXPECT_TRUE(opens_externally(scheme)) << scheme;
  // A scheme that a system may well have a program for, such as ftp or smb, is still refused.
  for (const char* scheme : {"file", "ftp", "javascript", "tolmur-app", "data", "smb"}) {
    EXPECT_FALSE(opens_externally(scheme)) << scheme;
  }
}

TEST(WebViewPolicy, NavigationsByScheme) {
  using enum NavigationDecision;
  // gesture tells whether the user set off the navigation. It makes no difference for tolmur-app
  // or file, but turns https from Allow into OpenExternally.
  struct Case {
    const char* scheme;
    bool gesture;
    NavigationDecision expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"tolmur-app", true, Allow},  {"tolmur-app", false, Allow},    {"blob", false, Allow},
           {"about", false, Allow},      {"https", true, OpenExternally}, {"http", true, OpenExternally},
           {"mailto", true, OpenExternally}, {"tel", true, OpenExternally},
           // Without the user nothing opens: an https load goes on as a frame's, judged at its answer.
           {"https", false, Allow},      {"http", false, Refuse},         {"mailto", false, Refuse},
           {"tel", false, Refuse},       {"file", true, Refuse},          {"file", false, Refuse},
           {"ftp", true, Refuse}}) {
    EXPECT_EQ(decide_navigation(c.scheme, c.gesture), c.expected) << c.scheme << " gesture " << c.gesture;
  }
}

TEST(WebViewPolicy, NewWindowsOpenInTheSystemOnlyForTheUser) {
  // Both must hold: a scheme that may open outside and a user gesture.
  EXPECT_TRUE(new_window_opens_externally("https", true));
  EXPECT_TRUE(new_window_opens_externally("mailto", true));
  EXPECT_FALSE(new_window_opens_externally("https", false));
  EXPECT_FALSE(new_window_opens_externally("mailto", false));
  EXPECT_FALSE(new_window_opens_externally("file", true));
  EXPECT_FALSE(new_window_opens_externally("tolmur-app", true));
}

TEST(WebViewPolicy, TheMainFrameShowsOnlyTheShellsPages) {
  using enum ResponseDecision;
  EXPECT_EQ(decide_main_frame_response("tolmur-app://localhost/index.html", false), Use);
  for (const char* uri : {"https://evil.test/", "http://127.0.0.1/", "data:text/html,<p>x", "about:blank",
                          "blob:tolmur-app://localhost/5d3c", "tolmur-app://other/index.html"}) {
    // The second argument decides what becomes of a foreign address: false drops it, true turns it
    // into a download; neither shows it.
    EXPECT_EQ(decide_main_frame_response(uri, false), Ignore) << uri;
    EXPECT_EQ(decide_main_frame_response(uri, true), Download) << uri;
  }
}

TEST(WebViewPolicy, MediaDevicesOnlyForTheAppsOwnPage) {
  for (PermissionKind kind :
       {PermissionKind::Microphone, PermissionKind::Camera, PermissionKind::ScreenCapture, PermissionKind::DeviceInfo}) {
    EXPECT_EQ(decide_permission(kind, "tolmur-app://localhost/index.html"), PermissionDecision::Allow);
    // blob and about:blank are denied here though is_internal_url accepts their schemes, so being
    // internal doesn't grant devices.
    for (const char* page : {"https://evil.test/", "data:text/html,x", "blob:tolmur-app://localhost/5d3c",
                             "about:blank", "tolmur-app://other/"}) {
      EXPECT_EQ(decide_permission(kind, page), PermissionDecision::Deny) << page;
    }
    // With no page address to judge, devices are denied.
    EXPECT_EQ(decide_permission(kind, std::nullopt), PermissionDecision::Deny);
  }
}

TEST(WebViewPolicy, OtherPermissionsAreLeftToTheWebView) {
  for (PermissionKind kind : {PermissionKind::Geolocation, PermissionKind::Notifications, PermissionKind::ClipboardRead,
                              PermissionKind::PointerLock, PermissionKind::MediaKeySystem,
                              PermissionKind::WebsiteDataAccess, PermissionKind::Unknown}) {
    // Even the app's own page gets no Allow for these kinds, and a missing address no Deny.
    EXPECT_EQ(decide_permission(kind, "tolmur-app://localhost/index.html"), PermissionDecision::Default);
    EXPECT_EQ(decide_permission(kind, std::nullopt), PermissionDecision::Default);
  }
}

}  // namespace
}  // namespace tolmur
