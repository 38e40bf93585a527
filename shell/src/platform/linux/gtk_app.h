#pragma once
// The application on GTK 3: the toolkit, the web context the page lives in, the main window and the
// event channel to the page.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <webkit2/webkit2.h>

#include "main/embedded_files.h"
#include "platform/app.h"
#include "platform/app_paths.h"
#include "platform/clipboard.h"
#include "platform/linux/main_window.h"
#include "platform/window_events.h"

namespace tolmur::gtk {

// Starts GTK on X11 (the web view's X11 backend also where Wayland is offered). The error text
// when no display can be opened.
std::optional<std::string> start_toolkit(int& argc, char**& argv);

struct WebContextSettings {
  const EmbeddedFileTable* files = nullptr;
  std::string security_policy;
  std::string identifier;          // names the folders of the page's storage
  std::string notification_title;  // title of the download notices
  bool automation = false;         // a WebDriver session may drive the main web view
  std::string product_name;
  std::string version;
};

class GtkApp : public platform::App, public platform::EventLoop {
 public:
  explicit GtkApp(const WebContextSettings& settings);
  ~GtkApp() override;

  // Builds the main window from `settings`; the page loads when `load_main_page` is called.
  platform::Status build_main_window(MainWindowSettings settings, BridgeMessageHandler on_message,
                                     std::function<void(platform::CloseRequest&)> on_close_requested);
  MainWindow* gtk_main_window() { return main_window_.get(); }
  void load_main_page();

  platform::Window* main_window() override { return main_window_.get(); }
  platform::Status emit(std::string_view event, const nlohmann::json& payload) override;
  void listen(std::string event, std::function<void(std::string_view payload)> listener) override;
  platform::DeepLinks* deep_links() override { return deep_links_; }
  void set_deep_links(platform::DeepLinks* deep_links) { deep_links_ = deep_links; }

  // The per-run key the injected bridge script holds; emitted events carry it.
  void set_bridge_key(std::string key) { bridge_key_ = std::move(key); }

  int run_event_loop();
  void exit_app(int code) override;

 private:
  WebKitWebContext* context_ = nullptr;
  std::unique_ptr<MainWindow> main_window_;
  std::multimap<std::string, std::function<void(std::string_view)>, std::less<>> listeners_;
  platform::DeepLinks* deep_links_ = nullptr;
  std::string bridge_key_;
  std::string product_name_, version_;
  int exit_code_ = 0;
  bool automation_ = false;
};

class GtkAppPaths : public platform::AppPaths {
 public:
  explicit GtkAppPaths(std::string identifier) : identifier_(std::move(identifier)) {}
  std::optional<std::filesystem::path> resolve_app_config_dir() override;

 private:
  std::string identifier_;
};

class SystemClipboard : public platform::Clipboard {
 public:
  platform::Status copy_image_to_clipboard(std::uint32_t width, std::uint32_t height,
                                           std::span<const std::uint8_t> rgba) override;
};

}  // namespace tolmur::gtk
