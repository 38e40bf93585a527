#include "main/web_view_policy.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

TEST(WebViewPolicy, InternalAddressesAreThePagesOwnSchemes) {
  for (const char* scheme : {"tolmur-app", "blob", "data", "about"}) EXPECT_TRUE(is_internal_url(scheme)) << scheme;
  for (const char* scheme : {"https", "http", "file", "ftp", "mailto", "tel", "tolmur", "javascript"}) {
    EXPECT_FALSE(is_internal_url(scheme)) << scheme;
  }
}

TEST(WebViewPolicy, OnlyTheFourOutsideSchemesOpenInTheSystem) {
  for (const char* scheme : {"https", "http", "mailto", "tel"}) EXPECT_TRUE(opens_externally(scheme)) << scheme;
  for (const char* scheme : {"file", "ftp", "javascript", "tolmur-app", "data", "smb"}) {
    EXPECT_FALSE(opens_externally(scheme)) << scheme;
  }
}

TEST(WebViewPolicy, ThePageStaysOnItsOwnAddresses) {
  EXPECT_EQ(decide_navigation("tolmur-app", true), NavigationDecision::Allow);
  EXPECT_EQ(decide_navigation("blob", true), NavigationDecision::Allow);
  EXPECT_EQ(decide_navigation("https", true), NavigationDecision::Refuse);
  EXPECT_EQ(decide_navigation("file", true), NavigationDecision::Refuse);
}

TEST(WebViewPolicy, AFrameMayShowHttpsButNothingElseOutside) {
  EXPECT_EQ(decide_navigation("https", false), NavigationDecision::Allow);
  EXPECT_EQ(decide_navigation("about", false), NavigationDecision::Allow);
  EXPECT_EQ(decide_navigation("http", false), NavigationDecision::Refuse);
  EXPECT_EQ(decide_navigation("file", false), NavigationDecision::Refuse);
  EXPECT_EQ(decide_navigation("mailto", false), NavigationDecision::Refuse);
}

TEST(WebViewPolicy, MediaDevicesOnlyForTheAppsOwnPage) {
  for (PermissionKind kind :
       {PermissionKind::Microphone, PermissionKind::Camera, PermissionKind::ScreenCapture, PermissionKind::DeviceInfo}) {
    EXPECT_EQ(decide_permission(kind, "tolmur-app"), PermissionDecision::Allow);
    EXPECT_EQ(decide_permission(kind, "https"), PermissionDecision::Deny);
    EXPECT_EQ(decide_permission(kind, std::nullopt), PermissionDecision::Deny);
  }
}

TEST(WebViewPolicy, OtherPermissionsAreLeftToTheWebView) {
  for (PermissionKind kind : {PermissionKind::Geolocation, PermissionKind::Notifications, PermissionKind::ClipboardRead,
                              PermissionKind::PointerLock, PermissionKind::MediaKeySystem,
                              PermissionKind::WebsiteDataAccess, PermissionKind::Unknown}) {
    EXPECT_EQ(decide_permission(kind, "tolmur-app"), PermissionDecision::Default);
    EXPECT_EQ(decide_permission(kind, std::nullopt), PermissionDecision::Default);
  }
}

}  // namespace
}  // namespace tolmur
