#include "main/bridge_script.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

TEST(BridgeScript, CarriesTheKeyAndOriginAsStringLiterals) {
  std::string script = bridge_script("ab\"c</script>");
  EXPECT_NE(script.find(R"(const key = "ab\"c</script>";)"), std::string::npos);
  EXPECT_NE(script.find(R"(!== "tolmur-app://localhost")"), std::string::npos);
  EXPECT_NE(script.find(R"(messageHandlers["tolmur"])"), std::string::npos);
  EXPECT_EQ(script.find("__KEY__"), std::string::npos);
}

TEST(BridgeScript, EmitsWithTheKeyAndTheJsonPayload) {
  EXPECT_EQ(emit_script("k1", "tolmur:navigate", R"("/c/abc")"),
            R"(window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__("k1", "tolmur:navigate", "/c/abc");)");
  EXPECT_EQ(emit_script("k1", "a\"b", "null"),
            R"(window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__("k1", "a\"b", null);)");
}

}  // namespace
}  // namespace tolmur
