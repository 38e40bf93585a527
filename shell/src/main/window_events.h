#pragma once
// The program lives in the notification area: closing the main window hides it, the tray icon brings it back,
// and only the tray menu's quit item ends the program.
#include <string_view>
#include <vector>

#include "platform/app.h"
#include "platform/tray.h"
#include "platform/window_events.h"

namespace tolmur {

inline constexpr std::string_view kClosedEvent = "tolmur:closed";
inline constexpr std::string_view kMainWindowLabel = "main";
inline constexpr std::string_view kTrayId = "tray";
inline constexpr std::string_view kTrayOpenItem = "open";
inline constexpr std::string_view kTrayQuitItem = "quit";

// "Abrir tolmur" then "Salir de tolmur".
std::vector<platform::TrayMenuItem> tray_menu_items();

// The tray of the program: id, tooltip, menu (not on a left click) and the two handlers below.
platform::TraySettings tray_settings(platform::App& app, platform::EventLoop& loop, const RgbaImage* icon);

// Closing the main window only hides it and tells the page (`tolmur:closed`, null). Other windows close.
void on_main_close_requested(platform::App& app, platform::CloseRequest& request);

// `open` brings the main window to the front; `quit` ends the program with exit code 0.
void on_tray_menu_event(platform::App& app, platform::EventLoop& loop, std::string_view item_id);

// The release of a left click brings the main window to the front; every other icon event is ignored.
void on_tray_icon_event(platform::App& app, const platform::TrayIconClick& click);

}  // namespace tolmur
