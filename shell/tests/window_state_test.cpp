/*
 * Pins how window geometry is kept between runs: capturing it from a snapshot, writing and reading
 * the JSON file, and planning what to apply at the next start. A file maps window labels to
 * records of ten fields, and an entry that can't be read is left out, not repaired. Capture keeps
 * the normal position beside the current one, which lets the plan put a maximized window back
 * where it stood first. The plan also depends on the monitors present, so a window isn't placed
 * out of sight.
 */
#include "main/window_state.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tolmur {
namespace {

// The WindowStateRecord initializers below list their fields in this same order.
constexpr const char* kMain =
    R"({"main":{"width":1280,"height":820,"x":40,"y":30,"prev_x":40,"prev_y":30,)"
    R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})";

TEST(WindowStateFile, ReadsTheTenFieldsOfEachLabel) {
  const auto states = parse_window_states(kMain);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states.at("main"), (WindowStateRecord{1280, 820, 40, 30, 40, 30, false, true, true, false}));
}

TEST(WindowStateFile, ASavedHiddenWindowIsReadAsShown) {
  auto json = nlohmann::json::parse(kMain);
  json["main"]["visible"] = false;
  EXPECT_TRUE(parse_window_states(json.dump()).at("main").visible);
}

TEST(WindowStateFile, WritesTheTenFieldsAndReadsThemBack) {
  // Position and previous position differ, so a mix-up of the two pairs would show.
  const WindowStates states{{"main", {900, 700, -20, 15, 100, 120, true, false, false, true}}};
  const auto json = nlohmann::json::parse(serialize_window_states(states));
  const auto& main = json.at("main");
  EXPECT_EQ(main.size(), 10u);
  for (const char* key : {"width", "height", "x", "y", "prev_x", "prev_y"}) EXPECT_TRUE(main.at(key).is_number_integer());
  for (const char* key : {"maximized", "visible", "decorated", "fullscreen"}) EXPECT_TRUE(main.at(key).is_boolean());
  EXPECT_EQ(main.at("visible"), false);  // written as it was, only read as shown
  auto back = parse_window_states(serialize_window_states(states)).at("main");
  // Reading turned visible to true, so it is set back before the records are compared.
  back.visible = false;
  EXPECT_EQ(back, states.at("main"));
}

TEST(WindowStateFile, SkipsWhatItCannotRead) {
  for (const char* text : {"", "not json", "[]", "{\"main\":3}", "{\"main\":{}}",
                           // a fractional, an out-of-range and a wrongly typed field each spoil the entry
                           R"({"main":{"width":1.5,"height":820,"x":0,"y":0,"prev_x":0,"prev_y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
                           R"({"main":{"width":3000000000,"height":820,"x":0,"y":0,"prev_x":0,"prev_y":0,"maximized":false,"visible":true,"decorated":true,"fullscreen":false}})",
                           R"({"main":{"width":800,"height":820,"x":0,"y":0,"prev_x":0,"prev_y":0,"maximized":0,"visible":true,"decorated":true,"fullscreen":false}})"}) {
    EXPECT_TRUE(parse_window_states(text).empty()) << text;
  }
  // A bad entry does not cost the good ones.
  const std::string mixed = std::string(kMain).insert(1, R"("other":{"width":"x"},)");
  // The bad entry was inserted right after the opening brace, ahead of main, and only main is
  // left.
  EXPECT_EQ(parse_window_states(mixed).size(), 1u);
}

TEST(WindowStateFile, SavesAtomicallyAndLoads) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "window-state-test" / "com.tolmur.desktop";
  std::filesystem::remove_all(dir.parent_path());
  const auto file = dir / kWindowStateFileName;
  EXPECT_TRUE(load_window_states(file).empty());
  const WindowStates states{{"main", {1000, 700, 5, 6, 5, 6, false, true, true, false}}};
  // The folders were removed above, so saving has to create them.
  ASSERT_TRUE(save_window_states(file, states));
  EXPECT_EQ(load_window_states(file), states);
  // No temporary file may stay behind once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir / ".window-state.json.tmp"));
  std::filesystem::remove_all(dir.parent_path());
}

TEST(WindowStateCapture, KeepsTheNormalGeometryOfAMaximizedWindow) {
  WindowSnapshot normal{{100, 80, 1000, 700}, 100, 80, false, false, true, true};
  EXPECT_EQ(capture_window_state(normal), (WindowStateRecord{1000, 700, 100, 80, 100, 80, false, true, true, false}));
  WindowSnapshot maximized{{100, 80, 1000, 700}, 0, 0, true, false, false, true};
  // x and y take the current 0, 0, while prev_x and prev_y take the corner of the normal
  // rectangle, 100, 80; the size stays the normal 1000 by 700.
  EXPECT_EQ(capture_window_state(maximized), (WindowStateRecord{1000, 700, 0, 0, 100, 80, true, false, true, false}));
}

TEST(WindowStateRestore, AppliesSizePositionAndStates) {
  const std::vector<WindowRect> screen{{0, 0, 1920, 1080}};
  // Size and position travel in separate rectangles, each with its other half zero, so that either
  // can be left out alone.
  EXPECT_EQ(plan_window_restore({1000, 700, 100, 80, 100, 80, false, true, true, false}, screen),
            (WindowRestore{WindowRect{0, 0, 1000, 700}, WindowRect{100, 80, 0, 0}, false, false, true}));
  // A maximized window goes back to where it stood before, then maximizes.
  EXPECT_EQ(plan_window_restore({1000, 700, 0, 0, 300, 200, true, true, false, false}, screen),
            (WindowRestore{WindowRect{0, 0, 1000, 700}, WindowRect{300, 200, 0, 0}, true, false, false}));
}

TEST(WindowStateRestore, KeepsTheWindowInSight) {
  const std::vector<WindowRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  // 2500 lies on the second monitor, which spans 1920 to 3200, and off the first, which ends at
  // 1920.
  const WindowStateRecord on_second{800, 600, 2500, 100, 2500, 100, false, true, true, false};
  EXPECT_TRUE(plan_window_restore(on_second, screens).position.has_value());
  // That monitor is gone: size kept, position left to the window manager.
  const auto plan = plan_window_restore(on_second, {screens[0]});
  EXPECT_FALSE(plan.position.has_value());
  EXPECT_TRUE(plan.size.has_value());
  // Partly visible is enough; touching the edge is not.
  EXPECT_TRUE(plan_window_restore({800, 600, -700, -500, -700, -500, false, true, true, false}, {screens[0]}).position);
  // A window 800 wide at -800 ends at 0 and shares no pixel with the screen; the one above, at
  // -700, -500, still shows 100 by 100 pixels.
  EXPECT_FALSE(plan_window_restore({800, 600, -800, 0, -800, 0, false, true, true, false}, {screens[0]}).position);
  // A saved size of 0 by 0 yields no size to apply.
  EXPECT_FALSE(plan_window_restore({0, 0, 10, 10, 10, 10, false, true, true, false}, {screens[0]}).size);
}

}  // namespace
}  // namespace tolmur
