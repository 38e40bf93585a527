/*
 * Builds a GTK window around a WebKit web view and carries out the window operations the rest of
 * the shell asks for. A message from the page arrives in on_script_message, goes through
 * on_message_for_bridge to the callback given at construction, and its answer travels back through
 * a PendingReply, at once or later. Sizes and positions are set in logical pixels and reported in
 * physical ones. Moves asked for while the window is hidden are remembered and repeated when it is
 * shown. The dark preference belongs to the whole process, so the system's own value has to be
 * captured before a theme is first forced.
 */
#include "platform/linux/main_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>

#include "main/bridge_script.h"
#include "main/web_view_policy.h"
#include "platform/linux/development.h"

namespace tolmur::gtk {
namespace {

// GTK 3 themes the whole application, not one window; the system's own preference is what the
// settings held before the shell first forced a theme.
struct SystemTheme {
  gboolean prefer_dark = FALSE;
  // Stays false while GTK has no settings object, so a later call tries the capture again instead
  // of keeping the default.
  bool captured = false;
};

// Has to run before the first write to the dark preference; after that the property holds the
// shell's own choice and the system's value is lost. Once captured, the value is not read again,
// so a later change on the desktop is not seen here.
SystemTheme& system_theme() {
  static SystemTheme theme;
  if (!theme.captured) {
    if (GtkSettings* settings = gtk_settings_get_default()) {
      g_object_get(settings, "gtk-application-prefer-dark-theme", &theme.prefer_dark, nullptr);
      theme.captured = true;
    }
  }
  return theme;
}

// Judges by the end of the theme's name: "Adwaita-dark" counts as dark, "Adwaita" does not. The
// match is case-sensitive, which is why two spellings are listed. g_object_get returns a copy of
// the name, so it is freed here, and g_free accepts null.
bool theme_name_is_dark() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return false;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-theme-name", &name, nullptr);
  bool dark = name && (g_str_has_suffix(name, "-dark") || g_str_has_suffix(name, ":dark") ||
                       g_str_has_suffix(name, "-Dark"));
  g_free(name);
  return dark;
}

// Looks the feature up by its exact identifier at run time. A WebKit without that feature matches
// nothing and the settings stay as they were. The features belong to the list, so only the list is
// released.
void disable_web_feature(WebKitSettings* settings, const char* identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0)
      webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
  webkit_feature_list_unref(features);
}

// Divides by 255.0 rather than 255 to avoid integer division: a channel of 51 becomes 0.2, not 0.
GdkRGBA to_gdk(platform::Rgba c) { return GdkRGBA{c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0}; }

// Returning TRUE stops GTK's default answer to a close, which is to destroy the window; the
// callback decides what happens instead. With an empty callback FALSE lets the window be
// destroyed.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto& close = *static_cast<std::function<void()>*>(data);
  if (!close) return FALSE;
  close();
  return TRUE;
}

// The page's call waits for this answer, which may come after the handler returned; a call the shell
// dropped unanswered is still answered.
class PendingReply {
 public:
  // WebKit lends both objects for the length of the signal, so a reference to each is taken to
  // allow an answer after the handler has returned.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  // Runs when the last holder of the reply is gone. A reply_ that is still set means nobody
  // answered, so the page gets an error rather than waiting for ever. The context is released last
  // because send creates its value in it.
  ~PendingReply() {
    if (reply_) send(R"({"ok":false,"error":"the shell gave no answer"})");
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // The first answer wins: reply_ is cleared afterwards, so a second call, or the destructor's,
  // does nothing.
  void send(const std::string& answer) {
    if (!reply_) return;
    JSCValue* result = jsc_value_new_string(context_, answer.c_str());
    webkit_script_message_reply_return_value(reply_, result);
    g_object_unref(result);
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

// Returns TRUE on both paths, which tells WebKit that the message is handled here and its reply
// may come later.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  // Shared, because the reply function is a std::function, whose target must be copyable, while
  // PendingReply is not. Copies of the function then share one reply.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  if (!jsc_value_is_string(value)) {
    pending->send(R"({"ok":false,"error":"invalid message"})");
    return TRUE;
  }
  gchar* text = jsc_value_to_string(value);
  // Only the bridge's world of the top frame can post here, so the web view's own address is the
  // sender's.
  std::string page = self->webview_url().value_or("");
  // The message and the page address are passed as views of local text that is gone when this
  // handler ends. A receiver that answers later has to copy what it still needs.
  self->on_message_for_bridge(text, page, [pending](std::string answer) { pending->send(answer); });
  g_free(text);
  return TRUE;
}

}  // namespace

MainWindow::MainWindow(WebKitWebContext* context, bool controlled_by_automation, const MainWindowSettings& settings,
                       BridgeMessageHandler on_message, std::function<void()> on_close_requested)
    : page_url_(settings.page_url), on_message_(std::move(on_message)), on_close_requested_(std::move(on_close_requested)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // Takes a reference of the window's own, so the pointer stays valid even after GTK destroys the
  // widget; the destructor gives it back.
  g_object_ref_sink(window_);
  gtk_window_set_title(window_, settings.title.c_str());
  gtk_window_set_default_size(window_, settings.width, settings.height);
  GdkGeometry hints{};
  hints.min_width = settings.min_width;
  hints.min_height = settings.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
  // An attention request lasts until the user comes to the window.
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(+[](GtkWindow* window, GdkEvent*, gpointer) -> gboolean {
                     gtk_window_set_urgency_hint(window, FALSE);
                     return FALSE;
                   }),
                   nullptr);
  // An icon with a zero side is skipped, as no pixbuf can be made from it. The pixels are copied
  // into the GBytes, so the image need not outlive the constructor. Rows are packed at four bytes
  // a pixel: 32 pixels wide gives a row of 128 bytes.
  if (settings.icon && settings.icon->width && settings.icon->height) {
    const RgbaImage& icon = *settings.icon;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                  static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
    gtk_window_set_icon(window_, pixbuf);
    g_object_unref(pixbuf);
    g_bytes_unref(bytes);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string world(kBridgeWorldName);
  // Limits both scripts to the shell's own pages; a document from another address gets neither of
  // them.
  const gchar* own_pages[] = {"tolmur-app://localhost/*", nullptr};
  WebKitUserScript* page = webkit_user_script_new(settings.page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, own_pages, nullptr);
  webkit_user_content_manager_add_script(content, page);
  webkit_user_script_unref(page);
  // Goes into a named script world, separate from the page script's. The message handler below is
  // registered in the same world, so scripts in the page's world do not see it.
  WebKitUserScript* bridge =
      webkit_user_script_new_for_world(settings.bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), own_pages, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, std::string(kBridgeHandlerName).c_str(),
                                                                         world.c_str());
  // The handler's name is the signal's detail, so messages to another handler would not arrive
  // here. It must equal the name registered just above.
  g_signal_connect(content, ("script-message-with-reply-received::" + std::string(kBridgeHandlerName)).c_str(),
                   G_CALLBACK(on_script_message), this);

  WebKitSettings* web_settings = webkit_settings_new();
  webkit_settings_set_enable_media_stream(web_settings, TRUE);
  webkit_settings_set_enable_developer_extras(web_settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(web_settings, FALSE);
  if (development_mock_media()) webkit_settings_set_enable_mock_capture_devices(web_settings, TRUE);
  // The web process ends when a page asks the H.264 video encoder for its support; without video
  // WebCodecs the page uploads videos as they are, and audio WebCodecs stays.
  disable_web_feature(web_settings, "WebCodecsVideo");

  // Scripts, handler and settings are prepared before the view is made from them. The two local
  // references are then dropped, and the view keeps its own.
  web_view_ = new_web_view(context, content, web_settings, controlled_by_automation);
  g_object_unref(web_settings);
  g_object_unref(content);
  // A second reference beside the container's, released separately in the destructor.
  g_object_ref_sink(web_view_);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));

  // Stored before the call because set_window_theme returns early when there are no display
  // settings; get_window_theme then still answers with the theme that was asked for.
  forced_theme_ = settings.theme;
  set_window_theme(settings.theme);
  set_window_background(settings.background);
  set_webview_background(settings.background);
  // Hands GTK the address of a member, so the object must stay where it is; copying is deleted in
  // the class.
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), &on_close_requested_);
}

// Drops this object's reference to the web view first; the view itself lives on in the container
// until the window is destroyed. The window's own reference goes last, so the pointer is still
// valid during the destroy.
MainWindow::~MainWindow() {
  if (background_css_) g_object_unref(background_css_);
  if (web_view_) g_object_unref(web_view_);
  if (window_) {
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
  }
}

// Without a callback the message is still answered, so the page's call does not hang.
void MainWindow::on_message_for_bridge(std::string_view message, std::string_view page_uri,
                                      std::function<void(std::string)> reply) {
  if (!on_message_) return reply(R"({"ok":false,"error":"not ready"})");
  on_message_(message, page_uri, std::move(reply));
}

void MainWindow::load_page() { webkit_web_view_load_uri(web_view_, page_url_.c_str()); }

std::optional<std::string> MainWindow::webview_url() const {
  const gchar* uri = webkit_web_view_get_uri(web_view_);
  if (!uri) return std::nullopt;
  return std::string(uri);
}

// Passes no completion callback, so neither the script's result nor an error it throws comes back
// to the shell.
void MainWindow::run_bridge_script(const std::string& script) {
  webkit_web_view_evaluate_javascript(web_view_, script.c_str(), -1, std::string(kBridgeWorldName).c_str(), nullptr,
                                      nullptr, nullptr, nullptr);
}

platform::Status MainWindow::unminimize() {
  gtk_window_deiconify(window_);
  return platform::Status::success();
}

platform::Status MainWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  // The window manager places a window it maps again by its own rule; a position asked for while the
  // window was hidden is applied once it is mapped.
  if (position_while_hidden_) {
    // Repeats the move that set_position recorded, then forgets it, so a later hide and show does
    // not pull the window back to an old place.
    gtk_window_move(window_, position_while_hidden_->first, position_while_hidden_->second);
    position_while_hidden_.reset();
  }
  return platform::Status::success();
}

platform::Status MainWindow::set_focus() {
  gtk_window_present(window_);
  return platform::Status::success();
}

platform::Status MainWindow::hide() {
  // A hidden window has no position of its own; the page still reads the one it had.
  int x = 0, y = 0;
  // Has to be read before the widget is hidden; outer_position answers from this pair until the
  // window is visible again.
  gtk_window_get_position(window_, &x, &y);
  position_when_hidden_ = std::pair(x, y);
  gtk_widget_hide(GTK_WIDGET(window_));
  return platform::Status::success();
}

// GTK 3 measures windows in logical pixels; the page reads physical ones.
double MainWindow::scale_factor() { return gtk_widget_get_scale_factor(GTK_WIDGET(window_)); }

// Multiplies by the whole-number scale: a window of 1280 x 820 on a display with scale 2 is
// reported as 2560 x 1640.
platform::PhysicalSize MainWindow::inner_size() {
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {width * scale, height * scale};
}

// Uses the remembered place only if the window is hidden and hide() has run before; a window not
// yet shown is asked directly.
platform::PhysicalPosition MainWindow::outer_position() {
  int x = 0, y = 0;
  if (!gtk_widget_get_visible(GTK_WIDGET(window_)) && position_when_hidden_) {
    std::tie(x, y) = *position_when_hidden_;
  } else {
    gtk_window_get_position(window_, &x, &y);
  }
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {x * scale, y * scale};
}

// An empty size passes an empty hint mask, which lifts the minimum altogether instead of setting
// one of 0 x 0.
platform::Status MainWindow::set_min_size(std::optional<platform::LogicalSize> size) {
  GdkGeometry hints{};
  if (size) {
    hints.min_width = static_cast<int>(std::lround(size->width));
    hints.min_height = static_cast<int>(std::lround(size->height));
  }
  gtk_window_set_geometry_hints(window_, nullptr, &hints, size ? GDK_HINT_MIN_SIZE : GdkWindowHints(0));
  return platform::Status::success();
}

platform::Status MainWindow::set_size(platform::LogicalSize size) {
  const int width = static_cast<int>(std::lround(size.width));
  const int height = static_cast<int>(std::lround(size.height));
  if (width < 1 || height < 1) return platform::Status::failure("the window size must be at least 1 x 1");
  gtk_window_resize(window_, width, height);
  return platform::Status::success();
}

// Moves at once in either case. While the window is hidden the position is also kept for show(); a
// move while it is visible clears an older one that is still waiting.
platform::Status MainWindow::set_position(platform::LogicalPosition position) {
  const int x = static_cast<int>(std::lround(position.x));
  const int y = static_cast<int>(std::lround(position.y));
  gtk_window_move(window_, x, y);
  if (gtk_widget_get_visible(GTK_WIDGET(window_))) position_while_hidden_.reset();
  else position_while_hidden_ = std::pair(x, y);
  return platform::Status::success();
}

platform::Status MainWindow::set_always_on_top(bool on) {
  gtk_window_set_keep_above(window_, on);
  return platform::Status::success();
}

// The hint is also cleared by the focus handler set up in the constructor, so turning it off by
// hand is needed only if the user does not come.
platform::Status MainWindow::request_user_attention(bool on) {
  gtk_window_set_urgency_hint(window_, on);
  return platform::Status::success();
}

// No theme means going back to the captured system preference. The capture is made before the
// property is written, even when a theme is forced, as otherwise the forced value would later pass
// for the system's.
platform::Status MainWindow::set_window_theme(std::optional<platform::WindowTheme> theme) {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return platform::Status::failure("no display settings to theme the window with");
  gboolean dark = theme ? *theme == platform::WindowTheme::Dark : system_theme().prefer_dark;
  (void)system_theme();
  g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
  forced_theme_ = theme;
  return platform::Status::success();
}

// A forced theme answers directly. Otherwise either sign is enough: with the preference off but a
// theme named "Adwaita-dark" the answer is Dark. Without display settings there is no answer.
std::optional<platform::WindowTheme> MainWindow::get_window_theme() {
  if (forced_theme_) return forced_theme_;
  if (!gtk_settings_get_default()) return std::nullopt;
  bool dark = system_theme().prefer_dark || theme_name_is_dark();
  return dark ? platform::WindowTheme::Dark : platform::WindowTheme::Light;
}

platform::Status MainWindow::set_window_background(platform::Rgba colour) {
  char css[96];
  std::snprintf(css, sizeof css, "window { background-color: rgba(%u,%u,%u,%.3f); }", colour.r, colour.g, colour.b,
                colour.a / 255.0);
  // One provider is attached once and reloaded for later colours, so changes replace each other
  // instead of piling up on the window's style.
  if (!background_css_) {
    background_css_ = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)), GTK_STYLE_PROVIDER(background_css_),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  GError* error = nullptr;
  if (!gtk_css_provider_load_from_data(background_css_, css, -1, &error)) {
    // The text is copied before g_clear_error frees it.
    std::string message = error ? error->message : "cannot set the window background";
    g_clear_error(&error);
    return platform::Status::failure(message);
  }
  return platform::Status::success();
}

// Separate from the window's own background: this colour shows inside the view where the page has
// not painted yet.
platform::Status MainWindow::set_webview_background(platform::Rgba colour) {
  GdkRGBA rgba = to_gdk(colour);
  webkit_web_view_set_background_color(web_view_, &rgba);
  return platform::Status::success();
}

}  // namespace tolmur::gtk
