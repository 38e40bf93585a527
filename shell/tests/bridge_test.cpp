/*
 * Drives a Bridge through its public dispatch, from the JSON envelope to the JSON answer, with
 * fakes behind the native commands. The fixture wires the compiled permissions, the app info
 * handlers and a recording opener to one bridge; call() wraps a command in an envelope with the
 * right key and parses the answer. The tests then vary key, page, window, command or arguments and
 * compare the answers, and several also look at the fakes to see that a refused call had no
 * effect. Googletest builds a new fixture for each test, so stored secrets and added handlers
 * don't carry over.
 */
#include "main/bridge.h"

#include <gtest/gtest.h>

#include "main/native_commands.h"
#include "bridge_answer.h"
#include "native_fakes.h"

namespace tolmur {
namespace {

constexpr std::string_view kPage = "tolmur-app://localhost/index.html";
const std::string kKey = "k3y";

class BridgeTest : public ::testing::Test {
 protected:
  BridgeTest()
      : authority_(config::build_permission_manifests(), config::compiled_main_window_permissions()),
        ports_{paths_, [this] { return &window_; }, store_, clipboard_, pending_},
        bridge_(kKey, authority_, [this](const CommandCall& call) { return app_invoke_handler(ports_, call); }) {
    add_app_info_handlers(bridge_, config::generated_context(EmbeddedFileTable{}).package_info);
    // Stands in for opening a browser: it records the address and the calling window, so tests can
    // tell whether a call got as far as the handler.
    bridge_.set_plugin_handler("plugin:opener|open_url", [this](const CommandCall& call, const Caller& caller) {
      opened_.push_back(call.args.at("url").get<std::string>() + " from " + std::string(caller.window_label));
      return CommandResult::ok();
    });
  }

  // The answer to a call, parsed.
  nlohmann::json call(std::string_view cmd, const nlohmann::json& args = nlohmann::json::object(),
                      std::string_view page = kPage, std::string_view window = "main") {
    nlohmann::json envelope = {{"key", kKey}, {"cmd", cmd}, {"args", args}};
    // If the command hasn't answered yet, answer_now returns plain words instead of JSON, and
    // parse throws, which fails the test.
    return nlohmann::json::parse(testing::answer_now(bridge_, envelope.dump(), page, window));
  }
  static nlohmann::json ok(const nlohmann::json& value) { return {{"ok", true}, {"value", value}}; }
  static nlohmann::json fail(const std::string& text) { return {{"ok", false}, {"error", text}}; }

  // Members are constructed in this order, whatever the initializer list says. ports_ and bridge_
  // are built from members above them and must stay below those.
  config::CommandAuthority authority_;
  testing::FakeAppPaths paths_;
  testing::FakeWindow window_;
  testing::FakeCredentialStore store_;
  testing::FakeClipboard clipboard_;
  PendingPath pending_;
  NativeCommandPorts ports_;
  Bridge bridge_;
  std::vector<std::string> opened_;
};

TEST_F(BridgeTest, AnswersInTheWireForm) {
  nlohmann::json envelope = {{"key", kKey}, {"cmd", "plugin:app|version"}};
  // Compares the raw text, which also fixes the field order and the absence of spaces; the parsed
  // comparisons elsewhere wouldn't notice either.
  EXPECT_EQ(testing::answer_now(bridge_, envelope.dump(), kPage, "main"), R"({"ok":true,"value":"0.3.20"})");
  EXPECT_EQ(call("plugin:app|name"), ok("tolmur"));
  EXPECT_EQ(call("plugin:window|set_title", {{"value", "x"}}),
            fail("plugin:window|set_title is not allowed"));
}

TEST_F(BridgeTest, RefusesEnvelopesThatDoNotParseOrLackTheKey) {
  // The right key is "k3y", so the cases cover a missing key, a shorter one, a longer one and one
  // of the wrong type. A call lacking only its command gets a different answer from one lacking
  // the key.
  const std::pair<const char*, const char*> cases[] = {
      {"", "unreadable call"},
      {"{", "unreadable call"},
      {"[]", "unreadable call"},
      {"\"secret_get\"", "unreadable call"},
      {R"({"cmd":"secret_get"})", "call without the shell's key"},
      {R"({"key":"k3","cmd":"secret_get"})", "call without the shell's key"},
      {R"({"key":"k3y!","cmd":"secret_get"})", "call without the shell's key"},
      {R"({"key":["k3y"],"cmd":"secret_get"})", "call without the shell's key"},
      {R"({"key":"k3y"})", "unreadable call"},
      {R"({"key":"k3y","cmd":7})", "unreadable call"},
      {R"({"key":"k3y","cmd":"secret_get","args":[1]})", "invalid arguments of command `secret_get`: expected an object"},
  };
  for (const auto& [message, text] : cases) {
    EXPECT_EQ(nlohmann::json::parse(testing::answer_now(bridge_, message, kPage, "main")), fail(text)) << message;
  }
  // The key is checked before the page, so a foreign page learns nothing more without it.
  EXPECT_EQ(nlohmann::json::parse(testing::answer_now(bridge_, R"({"key":"x","cmd":"secret_get"})", "https://evil.example/", "main")),
            fail("call without the shell's key"));
}

TEST_F(BridgeTest, PagesOutsideTheEmbeddedFilesAreRefusedEverything) {
  // The addresses differ from the shell's own in scheme, host, port or user name, or aren't URLs
  // at all.
  for (const char* page : {"https://evil.example/", "http://localhost/", "tolmur-app://other/index.html",
                           "tolmur-app://localhost:8080/index.html", "tolmur-app://u@localhost/", "file:///index.html",
                           "tolmur://localhost/", "", "not a url"}) {
    // set_size is granted but has no handler, and from the shell's page it gets another error; the
    // same answer for every command here shows that the page is judged first.
    for (const char* cmd : {"secret_get", "take_pending_path", "plugin:app|version", "plugin:window|set_size"}) {
      EXPECT_EQ(call(cmd, nlohmann::json::object(), page), fail("calls are accepted only from the shell's own pages"))
          << page << " " << cmd;
    }
  }
  // Path, query and fragment don't affect the page check.
  EXPECT_EQ(call("plugin:app|version", nlohmann::json::object(), "tolmur-app://localhost/conversaciones?x=1#y"),
            ok("0.3.20"));
}

TEST_F(BridgeTest, OtherWindowsAreRefusedEveryPluginCommand) {
  // "main2" starts with "main", so a prefix match on the window label would wrongly let it
  // through.
  EXPECT_EQ(call("plugin:app|version", nlohmann::json::object(), kPage, "main2"),
            fail("plugin:app|version is not allowed"));
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "https://a.example/"}}, kPage, "main2"),
            fail("plugin:opener|open_url is not allowed"));
  EXPECT_TRUE(opened_.empty());
}

TEST_F(BridgeTest, GrantedCommandsWithoutAHandlerAreNotAvailable) {
  // A command that is granted but has no handler is "not available"; one that isn't granted is
  // "not allowed", whether it belongs to a plugin or not.
  EXPECT_EQ(call("plugin:window|set_size", {{"width", 1}}), fail("plugin:window|set_size is not available on this platform"));
  EXPECT_EQ(call("plugin:webview|internal_toggle_devtools"),
            fail("plugin:webview|internal_toggle_devtools is not available on this platform"));
  EXPECT_EQ(call("plugin:window-state|save_window_state"), fail("plugin:window-state|save_window_state is not allowed"));
  EXPECT_EQ(call("secret_delete"), fail("secret_delete is not allowed"));
}

TEST_F(BridgeTest, OpenUrlGoesThroughTheOpenersScope) {
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "file:///etc/passwd"}}),
            fail("the address is outside the opener's allowed patterns"));
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "ftp://example.com/x"}}),
            fail("the address is outside the opener's allowed patterns"));
  EXPECT_EQ(call("plugin:opener|open_url", {{"url", "https://accounts.example/start?x=1"}}), ok(nullptr));
  nlohmann::json missing = call("plugin:opener|open_url");
  EXPECT_EQ(missing["ok"], false);
  EXPECT_NE(missing["error"].get<std::string>().find("`url`"), std::string::npos);
  EXPECT_NE(missing["error"].get<std::string>().find("`plugin:opener|open_url`"), std::string::npos);
  // Of the four calls only the one with an allowed address reached the handler.
  EXPECT_EQ(opened_, std::vector<std::string>{"https://accounts.example/start?x=1 from main"});
}

TEST_F(BridgeTest, TheFiveNativeCommandsPassWithoutAnyTable) {
  for (const char* cmd : {"secret_get", "secret_set", "set_theme", "take_pending_path", "copy_image"}) {
    // Shows that the calls below don't succeed because of an entry in the permission table.
    EXPECT_FALSE(authority_.resolved().allowed_commands.contains(cmd)) << cmd;
  }
  EXPECT_EQ(call("secret_set", {{"value", "t1"}}), ok(nullptr));
  EXPECT_EQ(call("secret_get"), ok("t1"));
  EXPECT_EQ(call("secret_set", {{"value", nullptr}}), ok(nullptr));
  EXPECT_EQ(call("secret_set"), ok(nullptr));
  // The null value stored before has cleared "t1". Null in place of the argument object is
  // accepted as well.
  EXPECT_EQ(call("secret_get", nullptr), ok(nullptr));
  pending_.replace("/c/abc");
  EXPECT_EQ(call("take_pending_path"), ok("/c/abc"));
  // Taking the path empties it, so the second call gets null.
  EXPECT_EQ(call("take_pending_path"), ok(nullptr));
  EXPECT_EQ(call("set_theme", {{"pref", "dark"}, {"dark", true}}), ok(nullptr));
  // Three valid bytes pass the argument check, so this error comes from looking at the image
  // itself.
  EXPECT_EQ(call("copy_image", {{"png", {1, 2, 3}}}), fail("Invalid PNG"));
}

TEST_F(BridgeTest, MistypedArgumentsNameTheArgumentAndTheCommand) {
  struct Case {
    const char* cmd;
    nlohmann::json args;
    const char* argument;
  };
  // 256 and -1 lie just outside the range of a byte; the other png cases are a fraction, a string
  // element, a plain string and no argument.
  const Case cases[] = {
      {"copy_image", {{"png", {1, 256}}}, "png"},
      {"copy_image", {{"png", {1, -1}}}, "png"},
      {"copy_image", {{"png", {1.5}}}, "png"},
      {"copy_image", {{"png", {"1"}}}, "png"},
      {"copy_image", {{"png", "137"}}, "png"},
      {"copy_image", nlohmann::json::object(), "png"},
      {"set_theme", {{"pref", "dark"}}, "dark"},
      {"set_theme", {{"pref", "dark"}, {"dark", "yes"}}, "dark"},
      {"set_theme", {{"dark", true}}, "pref"},
      {"secret_set", {{"value", 7}}, "value"},
  };
  for (const Case& c : cases) {
    nlohmann::json answer = call(c.cmd, c.args);
    // Stops the test here, because a successful answer has no "error" and converting the resulting
    // null to a string would throw.
    ASSERT_EQ(answer["ok"], false) << c.cmd << " " << c.args;
    const std::string text = answer["error"];
    EXPECT_NE(text.find("`" + std::string(c.argument) + "`"), std::string::npos) << text;
    EXPECT_NE(text.find("`" + std::string(c.cmd) + "`"), std::string::npos) << text;
  }
  // No fake was touched, so the arguments are checked before a command takes effect.
  EXPECT_TRUE(clipboard_.copied.empty());
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(store_.items.empty());
}

TEST_F(BridgeTest, AnImageOverTheLimitIsRefusedThroughTheWholeRoad) {
  std::string message = R"({"key":"k3y","cmd":"copy_image","args":{"png":[137,80,78,71,13,10,26,10)";
  // Each further element, ",0", takes two characters; the extra 100 leave room for the text around
  // them.
  message.reserve(2 * kMaxPngBytes + 100);
  // Eight elements are already written, so counting from 8 gives kMaxPngBytes + 1 in all, one over
  // the limit. The error expected below is the image's own, so the envelope must still be accepted
  // at this size.
  for (std::size_t i = 8; i < kMaxPngBytes + 1; ++i) message += ",0";
  message += "]}}";
  EXPECT_EQ(nlohmann::json::parse(testing::answer_now(bridge_, message, kPage, "main")), fail("Image too large"));
  EXPECT_TRUE(clipboard_.copied.empty());
}

TEST_F(BridgeTest, AHandlersFaultIsAnsweredNotThrown) {
  bridge_.set_plugin_handler("plugin:event|listen", [](const CommandCall& call, const Caller&) {
    return CommandResult::ok(call.args.at("event"));  // throws when "event" is missing
  });
  nlohmann::json answer = call("plugin:event|listen");
  EXPECT_EQ(answer["ok"], false);
  // Only the prefix is compared, since the rest is the exception's own text.
  EXPECT_TRUE(answer["error"].get<std::string>().starts_with("plugin:event|listen failed: ")) << answer;
  EXPECT_EQ(call("plugin:event|listen", {{"event", "tolmur:navigate"}}), ok("tolmur:navigate"));
}

TEST(InvokeKey, IsFreshAndLong) {
  std::string a = make_invoke_key(), b = make_invoke_key();
  // 64 hexadecimal digits stand for 32 bytes.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
}

TEST_F(BridgeTest, ACredentialStoreThatWaitsHoldsUpNoOtherCall) {
  store_.holding = true;
  std::vector<std::string> answers;
  // Holds answers by reference and is called again after dispatch has returned, so the vector must
  // outlive the held calls.
  const auto record = [&answers](std::string text) { answers.push_back(std::move(text)); };
  bridge_.dispatch(R"({"key":"k3y","cmd":"secret_set","args":{"value":"t1"}})", kPage, "main", record);
  bridge_.dispatch(R"({"key":"k3y","cmd":"secret_get"})", kPage, "main", record);
  bridge_.dispatch(R"({"key":"k3y","cmd":"plugin:app|version"})", kPage, "main", record);
  // The third call is answered first, while both credential calls are still waiting.
  EXPECT_EQ(answers, std::vector<std::string>{R"({"ok":true,"value":"0.3.20"})"});
  EXPECT_EQ(store_.held(), 2u);
  store_.answer_held();
  // The held calls are answered in the order they were made, so the read sees the value written
  // before it.
  EXPECT_EQ(answers, (std::vector<std::string>{R"({"ok":true,"value":"0.3.20"})", R"({"ok":true,"value":null})",
                                               R"({"ok":true,"value":"t1"})"}));
}

}  // namespace
}  // namespace tolmur
