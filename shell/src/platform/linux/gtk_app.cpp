/*
 * Runs the application on GTK: it sets up the web context, builds the main window in it, carries
 * events to native listeners and the page, and runs the main loop until exit_app. The order of
 * calls matters: start_toolkit comes before other GTK work, set_bridge_key before
 * build_main_window, and load_main_page after it. The configuration folder and the system
 * clipboard are served here too.
 */
#include "platform/linux/gtk_app.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "main/bridge_script.h"
#include "main/web_view_policy.h"
#include "platform/linux/development.h"
#include "platform/linux/page_scheme.h"
#include "platform/linux/web_view_handlers.h"

namespace tolmur::gtk {
namespace {

// Lives only for one close attempt: the close callback sees it by reference, and `prevented` is
// read as soon as that callback returns.
class MainCloseRequest : public platform::CloseRequest {
 public:
  explicit MainCloseRequest(MainWindow& window) : window_(window) {}
  std::string_view window_label() const override { return "main"; }
  void prevent_close() override { prevented = true; }
  platform::Status hide_window() override { return window_.hide(); }
  bool prevented = false;

 private:
  MainWindow& window_;
};

WebKitWebContext* make_context(const WebContextSettings& settings) {
  gchar* data_dir = g_build_filename(g_get_user_data_dir(), settings.identifier.c_str(), nullptr);
  gchar* cache_dir = g_build_filename(g_get_user_cache_dir(), settings.identifier.c_str(), nullptr);
  // The data manager copies both paths and the context takes its own reference to the manager, so
  // all three are released here. The caller owns the returned context.
  WebKitWebsiteDataManager* data = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
      WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr));
  g_free(data_dir);
  g_free(cache_dir);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  return context;
}

void trust_development_certificate(WebKitWebContext* context) {
  const char* cert_file = development_trusted_cert();
  const char* host = development_trusted_host();
  // Both settings are needed, since the certificate is accepted for that one host only. A file
  // that cannot be loaded is passed over without an error.
  if (!cert_file || !host) return;
  if (GTlsCertificate* cert = g_tls_certificate_new_from_file(cert_file, nullptr)) {
    webkit_web_context_allow_tls_certificate_for_host(context, cert, host);
    g_object_unref(cert);
  }
}

}  // namespace

std::optional<std::string> start_toolkit(int& argc, char**& argv) {
  // GDK picks its backend while GTK initializes, so this must come first.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = std::getenv("DISPLAY");
    return std::string("no se pudo abrir la pantalla") + (display && *display ? std::string(" ") + display : std::string());
  }
  return std::nullopt;
}

GtkApp::GtkApp(const WebContextSettings& settings)
    : product_name_(settings.product_name), version_(settings.version), automation_(settings.automation) {
  context_ = make_context(settings);
  register_page_scheme(context_, *settings.files, settings.security_policy);
  attach_download_handlers(context_, settings.notification_title);
  trust_development_certificate(context_);
  if (automation_) {
    // The view is looked up when a session asks for it, because the window does not exist yet at
    // this point.
    allow_automation(context_, product_name_, [this] { return main_window_ ? main_window_->web_view() : nullptr; });
  }
}

GtkApp::~GtkApp() {
  // The window goes before the context its web view was created in.
  main_window_.reset();
  if (context_) g_object_unref(context_);
}

platform::Status GtkApp::build_main_window(MainWindowSettings settings, BridgeMessageHandler on_message,
                                           std::function<void(platform::CloseRequest&)> on_close_requested) {
  if (main_window_) return platform::Status::failure("the main window exists already");
  settings.page_script = page_script();
  // The key is built into the script here, so a key set after this call would not reach the page's
  // script.
  settings.bridge_script = bridge_script(bridge_key_);
  // Closing ends the program with code 0 unless the callback calls prevent_close, for instance
  // after hiding the window instead. With no callback, closing always exits.
  auto close = [this, on_close_requested = std::move(on_close_requested)]() {
    MainCloseRequest request(*main_window_);
    if (on_close_requested) on_close_requested(request);
    if (!request.prevented) exit_app(0);
  };
  // `settings` is not moved, because its title and page address are still read below.
  main_window_ = std::make_unique<MainWindow>(context_, automation_, settings, std::move(on_message), std::move(close));
  attach_view_handlers(main_window_->web_view(),
                       WebViewHandlers{[this] { return main_window_->webview_url(); }, settings.title, settings.page_url});
  return platform::Status::success();
}

void GtkApp::load_main_page() {
  if (!main_window_) return;
  main_window_->load_page();
  main_window_->show();
}

platform::Status GtkApp::emit(std::string_view event, const nlohmann::json& payload) {
  std::string text = payload.dump();
  auto [first, last] = listeners_.equal_range(event);
  // Listeners are copied out first, so one that registers another for the same event does not
  // extend the running loop; the new one hears the next emit. They run in the order they were
  // registered, before the page is told.
  std::vector<std::function<void(std::string_view)>> matching;
  for (auto it = first; it != last; ++it) matching.push_back(it->second);
  for (auto& listener : matching) listener(text);
  // Only the shell's own pages hear the shell.
  if (main_window_ && is_embedded_page(main_window_->webview_url().value_or(""))) {
    main_window_->run_bridge_script(emit_script(event, text));
  }
  return platform::Status::success();
}

void GtkApp::listen(std::string event, std::function<void(std::string_view payload)> listener) {
  listeners_.emplace(std::move(event), std::move(listener));
}

int GtkApp::run_event_loop() {
  gtk_main();
  return exit_code_;
}

void GtkApp::exit_app(int code) {
  exit_code_ = code;
  // Inside the loop, quitting lets run_event_loop return the stored code to its caller. Before the
  // loop starts there is nothing to quit, so the process ends at once, without unwinding the
  // callers' local objects.
  if (gtk_main_level() > 0) {
    gtk_main_quit();
  } else {
    std::exit(code);
  }
}

std::optional<std::filesystem::path> GtkAppPaths::resolve_app_config_dir() {
  const char* base = g_get_user_config_dir();
  if (!base || !*base) return std::nullopt;
  return std::filesystem::path(base) / identifier_;
}

platform::Status SystemClipboard::copy_image_to_clipboard(std::uint32_t width, std::uint32_t height,
                                                       std::span<const std::uint8_t> rgba) {
  // A 2 × 3 image needs exactly 24 bytes. The product is taken in 64 bits because 65536 × 16384 ×
  // 4 would wrap to 0 in 32.
  if (static_cast<std::uint64_t>(width) * height * 4 != rgba.size()) {
    return platform::Status::failure("image data does not match its size");
  }
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!clipboard) return platform::Status::failure("the clipboard is not available");
  // g_bytes_new copies the pixels, so the clipboard's image does not depend on the caller's buffer
  // after the return.
  GBytes* bytes = g_bytes_new(rgba.data(), rgba.size());
  // Eight bits per channel with alpha, and rows packed without padding: the stride is width × 4,
  // so 40 bytes for a width of 10.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(width),
                                                static_cast<int>(height), static_cast<int>(width * 4));
  g_bytes_unref(bytes);
  if (!pixbuf) return platform::Status::failure("cannot make an image for the clipboard");
  gtk_clipboard_set_image(clipboard, pixbuf);
  gtk_clipboard_store(clipboard);
  g_object_unref(pixbuf);
  return platform::Status::success();
}

}  // namespace tolmur::gtk
