#pragma once
// The main window: a GTK window holding the WebKit web view that shows the embedded web client.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/window_operations.h"
#include "platform/window_theme.h"
#include "png/png_decoder.h"

namespace tolmur::gtk {

struct MainWindowSettings {
  std::string title;
  std::string page_url;
  int width = 0, height = 0;
  int min_width = 0, min_height = 0;
  std::optional<platform::WindowTheme> theme;  // nothing: follow the system
  platform::Rgba background;
  const RgbaImage* icon = nullptr;
  std::string page_script = {};    // put into the page's own world of its top frame at document start
  std::string bridge_script = {};  // put into the bridge's world of the page's top frame at document start
};

using BridgeMessageHandler =
    std::function<void(std::string_view message, std::string_view page_uri, std::function<void(std::string)> reply)>;

class MainWindow : public platform::WindowOperations, public platform::ThemedWindow {
 public:
  // `on_message` answers one message the page posts to the bridge (the raw JSON text and the
  // address the web view shows) through its reply, at once or later; `on_close_requested` runs when
  // the user closes the window.
  MainWindow(WebKitWebContext* context, bool controlled_by_automation, const MainWindowSettings& settings,
             BridgeMessageHandler on_message, std::function<void()> on_close_requested);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  WebKitWebView* web_view() const { return web_view_; }
  GtkWindow* gtk_window() const { return window_; }

  // The address the web view shows, nothing before the first load.
  std::optional<std::string> webview_url() const;
  // Runs in the bridge's script world, where the page's scripts cannot reach.
  void run_bridge_script(const std::string& script);
  void load_page();
  // Hands one bridge message to the shell, which answers the bridge's JSON reply text through `reply`.
  void on_message_for_bridge(std::string_view message, std::string_view page_uri,
                             std::function<void(std::string)> reply);

  platform::Status unminimize() override;
  platform::Status show() override;
  platform::Status set_focus() override;
  platform::Status hide();

  double scale_factor() override;
  platform::PhysicalSize inner_size() override;
  platform::PhysicalPosition outer_position() override;
  platform::Status set_min_size(std::optional<platform::LogicalSize> size) override;
  platform::Status set_size(platform::LogicalSize size) override;
  platform::Status set_position(platform::LogicalPosition position) override;
  platform::Status set_always_on_top(bool on) override;
  platform::Status request_user_attention(bool on) override;

  platform::Status set_window_theme(std::optional<platform::WindowTheme> theme) override;
  std::optional<platform::WindowTheme> get_window_theme() override;
  platform::Status set_window_background(platform::Rgba colour) override;
  platform::Status set_webview_background(platform::Rgba colour) override;

 private:
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  GtkCssProvider* background_css_ = nullptr;
  std::string page_url_;
  BridgeMessageHandler on_message_;
  std::function<void()> on_close_requested_;
  std::optional<platform::WindowTheme> forced_theme_;
  std::optional<std::pair<int, int>> position_while_hidden_;  // asked for while hidden
  std::optional<std::pair<int, int>> position_when_hidden_;   // where it was when it was hidden
};

}  // namespace tolmur::gtk
