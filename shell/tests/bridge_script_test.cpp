/*
 * Checks the generated scripts purely as text, by searching for fragments or comparing the whole;
 * no script is run.
 */
#include "main/bridge_script.h"

#include <gtest/gtest.h>

#include "main/envelope_parser.h"

namespace tolmur {
namespace {

TEST(BridgeScript, TheBridgeWorldHoldsTheKeyOriginHandlerAndLimitAsLiterals) {
  // The quote in the key must come out escaped, or it would end the literal early; "</script>" is
  // expected unchanged.
  std::string script = bridge_script("ab\"c</script>");
  EXPECT_NE(script.find(R"(const key = "ab\"c</script>";)"), std::string::npos);
  EXPECT_NE(script.find(R"(!== "tolmur-app://localhost")"), std::string::npos);
  EXPECT_NE(script.find(R"(messageHandlers["tolmur"])"), std::string::npos);
  // Built from the parser's own constant, so the limit in the script can't drift from it
  // unnoticed.
  EXPECT_NE(script.find("> " + std::to_string(kMaxEnvelopeBytes) + ")"), std::string::npos);
  EXPECT_NE(script.find(R"(call.cmd === "plugin:opener|open_url" && !takeUserClick())"), std::string::npos);
  EXPECT_NE(script.find("performance.now() + 10000"), std::string::npos);
  for (const char* placeholder : {"__KEY__", "__ORIGIN__", "__HANDLER__", "__LIMIT__", "__OPENER__", "__OPEN_AFTER_CLICK_MS__"}) {
    EXPECT_EQ(script.find(placeholder), std::string::npos) << placeholder;
  }
}

TEST(BridgeScript, ThePagesWorldGetsNeitherTheKeyNorTheHandler) {
  std::string script = page_script();
  EXPECT_NE(script.find(R"(!== "tolmur-app://localhost")"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze({ invoke, listen })"), std::string::npos);
  // Searches for the bare word, so even an identifier or a comment containing "key" in the page
  // script fails here.
  EXPECT_EQ(script.find("key"), std::string::npos);
  EXPECT_EQ(script.find("messageHandlers"), std::string::npos);
  EXPECT_EQ(script.find("__ORIGIN__"), std::string::npos);
}

TEST(BridgeScript, EmitsTheEventWithItsJsonPayload) {
  // The payload goes in as ready JSON text, while the event name is quoted and escaped by
  // emit_script.
  EXPECT_EQ(emit_script("tolmur:navigate", R"("/c/abc")"),
            R"(window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__("tolmur:navigate", "/c/abc");)");
  EXPECT_EQ(emit_script("a\"b", "null"), R"(window.__TOLMUR_SHELL_EMIT__ && window.__TOLMUR_SHELL_EMIT__("a\"b", null);)");
}

}  // namespace
}  // namespace tolmur
