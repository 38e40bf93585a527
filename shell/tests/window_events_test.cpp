/*
 * Checks how closing the main window, the tray menu and clicks on the tray icon turn into calls on
 * the window, the app and the event loop. The handlers get fakes that write into one shared
 * Journal, so a test can compare the order of calls across objects, not just that they happened.
 * Closing hides the window and tells the page, while the menu's quit entry is what ends the loop.
 * Flags on the fakes make the window missing or let a call fail after it was recorded.
 */
#include "main/window_events.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tolmur {
namespace {

using platform::Status;
using platform::TrayIconClick;

// Records every request the handlers make, in order.
struct Journal {
  std::vector<std::string> calls;
};

class FakeWindow : public platform::Window {
 public:
  explicit FakeWindow(Journal& journal) : journal_(journal) {}
  Status unminimize() override { return note("unminimize"); }
  Status show() override { return note("show"); }
  Status set_focus() override { return note("focus"); }

 private:
  Status note(std::string what) {
    journal_.calls.push_back(std::move(what));
    return Status::success();
  }
  // Held by reference, so the journal must outlive the fakes.
  Journal& journal_;
};

class FakeApp : public platform::App {
 public:
  explicit FakeApp(Journal& journal) : journal_(journal), window_(journal) {}
  // Null plays the state in which the window is gone; handlers must check before use.
  platform::Window* main_window() override { return has_window ? &window_ : nullptr; }
  Status emit(std::string_view event, const nlohmann::json& payload) override {
    // Recorded before the outcome is chosen, so a failing emit still shows in the journal.
    journal_.calls.push_back("emit " + std::string(event) + " " + payload.dump());
    return emit_fails ? Status::failure("no page") : Status::success();
  }
  void listen(std::string, std::function<void(std::string_view)>) override {}
  platform::DeepLinks* deep_links() override { return nullptr; }

  bool has_window = true;
  bool emit_fails = false;

 private:
  Journal& journal_;
  FakeWindow window_;
};

class FakeCloseRequest : public platform::CloseRequest {
 public:
  FakeCloseRequest(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::string_view window_label() const override { return label_; }
  void prevent_close() override { journal_.calls.push_back("prevent close"); }
  Status hide_window() override {
    journal_.calls.push_back("hide");
    return hide_fails ? Status::failure("cannot hide") : Status::success();
  }
  bool hide_fails = false;

 private:
  Journal& journal_;
  // Owns its text because window_label returns a view into it.
  std::string label_;
};

class FakeLoop : public platform::EventLoop {
 public:
  explicit FakeLoop(Journal& journal) : journal_(journal) {}
  void exit_app(int code) override { journal_.calls.push_back("exit " + std::to_string(code)); }

 private:
  Journal& journal_;
};

using Calls = std::vector<std::string>;
// The calls, in order, expected wherever the window is brought up.
const Calls kShown{"unminimize", "show", "focus"};

class WindowEvents : public testing::Test {
 protected:
  // Declared first, since app and loop take a reference to it while they are built.
  Journal journal;
  FakeApp app{journal};
  FakeLoop loop{journal};
};

TEST_F(WindowEvents, ClosingTheMainWindowHidesItAndTellsThePageOnce) {
  FakeCloseRequest request(journal, "main");
  on_main_close_requested(app, request);
  EXPECT_EQ(journal.calls, (Calls{"prevent close", "hide", "emit tolmur:closed null"}));
}

TEST_F(WindowEvents, FailuresToHideOrEmitAreIgnored) {
  FakeCloseRequest request(journal, "main");
  request.hide_fails = true;
  app.emit_fails = true;
  on_main_close_requested(app, request);
  // The same calls as without failures: a failed hide doesn't hold back the emit, and the close
  // was already prevented.
  EXPECT_EQ(journal.calls, (Calls{"prevent close", "hide", "emit tolmur:closed null"}));
}

TEST_F(WindowEvents, OtherWindowsCloseAsUsual) {
  FakeCloseRequest request(journal, "mini");
  on_main_close_requested(app, request);
  // An empty journal means that prevent_close wasn't called either, so nothing holds up the close.
  EXPECT_TRUE(journal.calls.empty());
}

TEST_F(WindowEvents, TheMenuOpensOrQuits) {
  on_tray_menu_event(app, loop, "open");
  EXPECT_EQ(journal.calls, kShown);
  journal.calls.clear();
  on_tray_menu_event(app, loop, "quit");
  EXPECT_EQ(journal.calls, (Calls{"exit 0"}));
  journal.calls.clear();
  // Ids match exactly: neither a capital letter nor a trailing space is forgiven.
  for (const char* other : {"", "Open", "quit ", "tray"}) on_tray_menu_event(app, loop, other);
  EXPECT_TRUE(journal.calls.empty());
}

TEST_F(WindowEvents, QuittingWorksWhileTheWindowIsGone) {
  app.has_window = false;
  on_tray_menu_event(app, loop, "open");
  on_tray_menu_event(app, loop, "quit");
  // open found no window and left no trace; quit doesn't need one.
  EXPECT_EQ(journal.calls, (Calls{"exit 0"}));
}

TEST_F(WindowEvents, OnlyTheReleaseOfALeftClickShowsTheWindow) {
  using T = TrayIconClick;
  // The press is among these: were it heeded too, one click would show the window twice.
  const std::vector<TrayIconClick> ignored{
      {T::Type::Click, T::Button::Left, T::ButtonState::Down},    {T::Type::Click, T::Button::Right, T::ButtonState::Up},
      {T::Type::Click, T::Button::Right, T::ButtonState::Down},   {T::Type::Click, T::Button::Middle, T::ButtonState::Up},
      {T::Type::DoubleClick, T::Button::Left, T::ButtonState::Up}, {T::Type::Enter}, {T::Type::Move}, {T::Type::Leave}};
  for (const auto& click : ignored) on_tray_icon_event(app, click);
  EXPECT_TRUE(journal.calls.empty());
  on_tray_icon_event(app, {T::Type::Click, T::Button::Left, T::ButtonState::Up, 10, 20});
  EXPECT_EQ(journal.calls, kShown);
}

TEST_F(WindowEvents, TheTrayCarriesItsMenuAndHandlers) {
  const auto settings = tray_settings(app, loop, nullptr);
  EXPECT_EQ(settings.id, "tray");
  EXPECT_EQ(settings.tooltip, "tolmur");
  EXPECT_FALSE(settings.menu_on_left_click);
  ASSERT_EQ(settings.menu.size(), 2u);
  EXPECT_EQ(settings.menu[0].id, "open");
  EXPECT_EQ(settings.menu[0].text, "Abrir tolmur");
  EXPECT_EQ(settings.menu[1].id, "quit");
  EXPECT_EQ(settings.menu[1].text, "Salir de tolmur");
  // The callbacks act on the app and loop passed to tray_settings, so both must still exist when
  // they are called.
  settings.on_menu("quit");
  settings.on_icon({TrayIconClick::Type::Click, TrayIconClick::Button::Left, TrayIconClick::ButtonState::Up});
  EXPECT_EQ(journal.calls, (Calls{"exit 0", "unminimize", "show", "focus"}));
}

}  // namespace
}  // namespace tolmur
