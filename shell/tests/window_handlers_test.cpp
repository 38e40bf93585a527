/*
 * Drives the window commands as a page would: each test sends a JSON envelope through a Bridge and
 * compares the JSON answer. The bridge is built with the program's own permission tables, so a
 * command must be permitted there as well as handled. The handlers act on a recording window,
 * whose log shows what reached it and in which order. Sizes and positions are read in physical
 * pixels and set in logical ones, and malformed values must be turned down before the log gains an
 * entry.
 */
#include "main/window_handlers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_answer.h"
#include "config/command_authority.h"
#include "config/permission_manifests.h"

namespace tolmur {
namespace {

constexpr std::string_view kPage = "tolmur-app://localhost/index.html";
const std::string kKey = "k3y";

// Records every operation as text, and can be told to fail one.
class RecordingWindow : public platform::WindowOperations {
 public:
  // Not 1, so a forgotten conversion between physical and logical values shows in the numbers.
  double scale = 1.5;
  std::vector<std::string> log;
  // Prefix of the operation to fail; empty lets all succeed.
  std::string failing;

  double scale_factor() override { return scale; }
  platform::PhysicalSize inner_size() override { return {1920, 1230}; }
  platform::PhysicalPosition outer_position() override { return {150, -30}; }
  platform::Status set_min_size(std::optional<platform::LogicalSize> s) override {
    return record(s ? "min " + number(s->width) + "x" + number(s->height) : "min none");
  }
  platform::Status set_size(platform::LogicalSize s) override { return record("size " + number(s.width) + "x" + number(s.height)); }
  platform::Status set_position(platform::LogicalPosition p) override { return record("at " + number(p.x) + "," + number(p.y)); }
  platform::Status set_always_on_top(bool on) override { return record(on ? "above" : "not above"); }
  platform::Status request_user_attention(bool on) override { return record(on ? "attention" : "no attention"); }
  platform::Status show() override { return record("show"); }
  platform::Status unminimize() override { return record("unminimize"); }
  platform::Status set_focus() override { return record("focus"); }

 private:
  // Cuts a number to its shortest text: 1.5 is first "1.500000", then "1.5"; 2000 is first
  // "2000.000000", then "2000.", then "2000". Its own zeros survive because the trimming stops at
  // the point.
  static std::string number(double v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }
  platform::Status record(std::string what) {
    // Every string starts with the empty one, so without the first check all operations would
    // fail. A failed operation isn't logged.
    if (!failing.empty() && what.starts_with(failing)) return platform::Status::failure("the window is gone");
    log.push_back(std::move(what));
    return platform::Status::success();
  }
};

class WindowHandlersTest : public ::testing::Test {
 protected:
  WindowHandlersTest()
      : authority_(config::build_permission_manifests(), config::compiled_main_window_permissions()),
        bridge_(kKey, authority_, [](const CommandCall&) { return std::optional<CommandResult>(); }) {
    // The window is looked up through a callback, so clearing exists_ after construction still
    // makes the next call find none.
    add_window_handlers(bridge_, [this]() -> platform::WindowOperations* { return exists_ ? &window_ : nullptr; });
  }

  nlohmann::json call(std::string_view command, nlohmann::json args = nlohmann::json::object()) {
    // args is a copy, so adding the label leaves the caller's JSON as it was.
    args["label"] = label_;
    nlohmann::json envelope = {{"key", kKey}, {"cmd", "plugin:window|" + std::string(command)}, {"args", args}};
    return nlohmann::json::parse(testing::answer_now(bridge_, envelope.dump(), kPage, "main"));
  }
  // Setters have nothing to report, so their success carries a null value.
  static nlohmann::json ok(const nlohmann::json& value = nullptr) { return {{"ok", true}, {"value", value}}; }
  static nlohmann::json fail(const std::string& text) { return {{"ok", false}, {"error", text}}; }

  // Declared before bridge_, whose constructor takes it; members are built in declaration order.
  config::CommandAuthority authority_;
  Bridge bridge_;
  RecordingWindow window_;
  bool exists_ = true;
  std::string label_ = "main";
};

TEST_F(WindowHandlersTest, ReadsInPhysicalPixels) {
  EXPECT_EQ(call("scale_factor"), ok(1.5));
  EXPECT_EQ(call("inner_size"), ok({{"width", 1920}, {"height", 1230}}));
  EXPECT_EQ(call("outer_position"), ok({{"x", 150}, {"y", -30}}));
}

TEST_F(WindowHandlersTest, SetsLogicalValuesAndConvertsPhysicalOnes) {
  EXPECT_EQ(call("set_min_size", {{"value", {{"Logical", {{"width", 300}, {"height", 220}}}}}}), ok());
  EXPECT_EQ(call("set_size", {{"value", {{"Logical", {{"width", 400}, {"height", 340}}}}}}), ok());
  // Physical values are divided by the scale of 1.5: 3000 and 1500 become 2000 and 1000 in the
  // log.
  EXPECT_EQ(call("set_position", {{"value", {{"Physical", {{"x", 3000}, {"y", 1500}}}}}}), ok());
  // An explicit null is valid here and lifts the minimum size.
  EXPECT_EQ(call("set_min_size", {{"value", nullptr}}), ok());
  EXPECT_EQ(call("set_always_on_top", {{"value", true}}), ok());
  EXPECT_EQ(call("show"), ok());
  EXPECT_EQ(call("unminimize"), ok());
  EXPECT_EQ(call("set_focus"), ok());
  EXPECT_EQ(call("request_user_attention", {{"value", {{"type", "Informational"}}}}), ok());
  EXPECT_EQ(call("request_user_attention", {{"value", nullptr}}), ok());
  EXPECT_EQ(window_.log, (std::vector<std::string>{"min 300x220", "size 400x340", "at 2000,1000", "min none", "above",
                                                   "show", "unminimize", "focus", "attention", "no attention"}));
}

TEST_F(WindowHandlersTest, RefusesMalformedValuesBeforeTouchingTheWindow) {
  // In order: no value, no unit, text for a number, an unknown unit, a missing height.
  const nlohmann::json bad[] = {
      nlohmann::json::object(),
      {{"value", {{"width", 400}, {"height", 340}}}},
      {{"value", {{"Logical", {{"width", "400"}, {"height", 340}}}}}},
      {{"value", {{"Inches", {{"width", 4}, {"height", 3}}}}}},
      {{"value", {{"Logical", {{"width", 4}}}}}},
  };
  for (const auto& args : bad) {
    auto answer = call("set_size", args);
    EXPECT_FALSE(answer["ok"]) << args;
    EXPECT_NE(answer["error"].get<std::string>().find("invalid argument `value`"), std::string::npos) << answer;
  }
  EXPECT_FALSE(call("set_always_on_top", {{"value", "yes"}})["ok"]);
  EXPECT_FALSE(call("request_user_attention", {{"value", {{"type", "Loud"}}}})["ok"]);
  EXPECT_TRUE(window_.log.empty());
}

TEST_F(WindowHandlersTest, PassesOnTheWindowsFailure) {
  window_.failing = "size";
  EXPECT_EQ(call("set_size", {{"value", {{"Logical", {{"width", 400}, {"height", 340}}}}}}), fail("the window is gone"));
}

TEST_F(WindowHandlersTest, AnswersWindowNotFoundForAnotherLabelOrNoWindow) {
  label_ = "other";
  // Another label and a missing window give the same answer, so the caller can't tell them apart.
  EXPECT_EQ(call("show"), fail("window not found"));
  label_ = "main";
  exists_ = false;
  EXPECT_EQ(call("show"), fail("window not found"));
  EXPECT_TRUE(window_.log.empty());
}

}  // namespace
}  // namespace tolmur
