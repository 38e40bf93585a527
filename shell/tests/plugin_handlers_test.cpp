/*
 * Sends JSON envelopes through a real Bridge carrying the plugin handlers, then checks both the
 * JSON answer and what reached the ports. The ports are lambdas that append to the fixture's
 * vectors, so no browser opens and no notification is shown. The bridge works with the permissions
 * compiled into the configuration.
 */
#include "main/plugin_handlers.h"

#include <gtest/gtest.h>

#include "bridge_answer.h"
#include "config/generated_context.h"

namespace tolmur {
namespace {

constexpr std::string_view kPage = "tolmur-app://localhost/index.html";

class PluginHandlersTest : public ::testing::Test {
 protected:
  PluginHandlersTest()
      : authority_(config::build_permission_manifests(), config::compiled_main_window_permissions()),
        bridge_("key", authority_, [](const CommandCall&) { return std::optional<CommandResult>(); }) {
    add_plugin_handlers(bridge_, PluginPorts{[this](std::string_view url) { opened_.emplace_back(url); },
                                             [this](std::string_view title, std::string_view body) {
                                               // Joined with a bar so that one string comparison
                                               // checks title and body together.
                                               notices_.push_back(std::string(title) + "|" + std::string(body));
                                             },
                                             "tolmur"});
  }

  nlohmann::json call(std::string_view cmd, const nlohmann::json& args) {
    // The inner "key" must repeat the one the bridge was constructed with.
    nlohmann::json envelope = {{"key", "key"}, {"cmd", cmd}, {"args", args}};
    return nlohmann::json::parse(testing::answer_now(bridge_, envelope.dump(), kPage, "main"));
  }

  // Declared before `bridge_` because members are built in declaration order and the bridge's
  // constructor is handed this object.
  config::CommandAuthority authority_;
  Bridge bridge_;
  std::vector<std::string> opened_;
  std::vector<std::string> notices_;
};

TEST_F(PluginHandlersTest, ListenAnswersTheHandlerIdAndChecksItsArguments) {
  EXPECT_EQ(call("plugin:event|listen", {{"event", "tolmur:navigate"}, {"target", {{"kind", "Any"}}}, {"handler", 7}}),
            (nlohmann::json{{"ok", true}, {"value", 7}}));
  // Refused without a handler; the next call is refused without an event.
  EXPECT_EQ(call("plugin:event|listen", {{"event", "tolmur:navigate"}})["ok"], false);
  EXPECT_EQ(call("plugin:event|listen", {{"handler", 1}})["ok"], false);
  EXPECT_EQ(call("plugin:event|unlisten", {{"event", "tolmur:navigate"}, {"eventId", 7}})["ok"], true);
}

TEST_F(PluginHandlersTest, OpensAllowedAddressesOnly) {
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "https://example.test/a"}})["ok"], true);
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "mailto:ana@example.test"}})["ok"], true);
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "file:///etc/passwd"}})["ok"], false);
  // Comparing the whole list also proves that the refused file address never reached the opener.
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.test/a", "mailto:ana@example.test"}));
}

TEST_F(PluginHandlersTest, NotifiesWithThePagesTitleAndBody) {
  EXPECT_EQ(call("plugin:notification|notify", {{"options", {{"title", "Ana"}, {"body", "Hola"}}}})["ok"], true);
  EXPECT_EQ(call("plugin:notification|notify", {{"options", {{"body", "sin título"}}}})["ok"], true);
  // With no title in the options, the name given as the last member of PluginPorts stands in for
  // it.
  EXPECT_EQ(notices_, (std::vector<std::string>{"Ana|Hola", "tolmur|sin título"}));
  EXPECT_EQ(call("plugin:notification|is_permission_granted", nlohmann::json::object()),
            (nlohmann::json{{"ok", true}, {"value", true}}));
}

}  // namespace
}  // namespace tolmur
