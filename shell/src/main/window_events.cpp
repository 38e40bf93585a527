/*
 * Connects the tray and the window's close request to hiding, showing and quitting. The tray
 * settings carry lambdas that forward menu and icon events to the handlers below, and both ways of
 * reopening the window go through the same function.
 */
#include "main/window_events.h"

#include "main/show_main_window.h"

namespace tolmur {

std::vector<platform::TrayMenuItem> tray_menu_items() {
  return {{std::string(kTrayOpenItem), "Abrir tolmur"}, {std::string(kTrayQuitItem), "Salir de tolmur"}};
}

platform::TraySettings tray_settings(platform::App& app, platform::EventLoop& loop, const RgbaImage* icon) {
  platform::TraySettings settings;
  settings.id = std::string(kTrayId);
  settings.tooltip = "tolmur";
  settings.icon = icon;
  settings.menu = tray_menu_items();
  settings.menu_on_left_click = false;
  // The lambdas hold the app and the loop by reference, so both must outlive the tray that calls
  // them.
  settings.on_menu = [&app, &loop](std::string_view id) { on_tray_menu_event(app, loop, id); };
  settings.on_icon = [&app](const platform::TrayIconClick& click) { on_tray_icon_event(app, click); };
  return settings;
}

void on_main_close_requested(platform::App& app, platform::CloseRequest& request) {
  if (request.window_label() != kMainWindowLabel) return;
  // The close is stopped before hiding is tried, so the window survives even if hiding fails.
  request.prevent_close();
  // Failures to hide or to emit are not reported anywhere: the user can close again.
  (void)request.hide_window();
  (void)app.emit(kClosedEvent, nullptr);
}

void on_tray_menu_event(platform::App& app, platform::EventLoop& loop, std::string_view item_id) {
  if (item_id == kTrayOpenItem) {
    show_main_window(app);
  } else if (item_id == kTrayQuitItem) {
    loop.exit_app(0);
  }
}

void on_tray_icon_event(platform::App& app, const platform::TrayIconClick& click) {
  using Click = platform::TrayIconClick;
  // A click arrives as separate press and release events; taking only the release shows the window
  // once per click.
  if (click.type == Click::Type::Click && click.button == Click::Button::Left && click.state == Click::ButtonState::Up)
    show_main_window(app);
}

}  // namespace tolmur
