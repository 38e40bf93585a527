// The program's entry on Linux: the shell's start-up, in order, then the event loop. It stands with
// the backend it assembles; the rules it wires together live in src/main.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/generated_context.h"
#include "main/bridge.h"
#include "main/context_thread.h"
#include "main/deep_link.h"
#include "main/deep_link_schemes.h"
#include "main/embedded_files.h"
#include "main/native_commands.h"
#include "main/pending_path.h"
#include "main/plugin_handlers.h"
#include "main/single_instance_message.h"
#include "main/theme_pref.h"
#include "main/web_view_policy.h"
#include "main/window_handlers.h"
#include "main/window_events.h"
#include "platform/linux/deep_links_linux.h"
#include "platform/linux/development.h"
#include "platform/linux/gtk_app.h"
#include "platform/linux/secret_store_libsecret.h"
#include "platform/linux/system_handlers.h"
#include "platform/linux/window_state_linux.h"
#include "platform/single_instance.h"
#include "platform/tray.h"

namespace {

using namespace tolmur;

// Ends the process with status 101 through _Exit, which runs no destructors or exit handlers and
// need not flush stdio, hence the explicit fflush. A failed start therefore never reaches the
// window-state save at the end of main.
[[noreturn]] void fail_start(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

// Uses the error_code overload, so a working directory that was deleted or cannot be read gives an
// empty string instead of an exception before start-up has begun.
std::string working_directory() {
  std::error_code error;
  auto cwd = std::filesystem::current_path(error);
  return error ? std::string() : cwd.string();
}

// The setup hook: the first background, the main window with its handlers, the page.
platform::Status app_setup(gtk::GtkApp& app, platform::AppPaths& paths, PendingPath& pending, Bridge& bridge,
                           const config::GeneratedContext& context, gtk::WindowStatePersistence& window_state,
                           std::unique_ptr<platform::Tray>& tray) {
  // Relies on main having called set_deep_links first; with no deep links set the block is
  // skipped. Links from this start are handled here before the main window is built, so the
  // handler runs while there is no window yet.
  if (platform::DeepLinks* links = app.deep_links()) {
    links->register_schemes();
    if (auto start_links = links->start_links()) handle_deep_links(app, pending, *start_links);
  }
  // The listener keeps references to app and pending. Both are locals of main that live until
  // after the event loop.
  app.listen(std::string(platform::kDeepLinkNewUrlEvent),
             [&app, &pending](std::string_view payload) { deep_link_listener(app, pending, payload); });

  // Read before the window is built, because both the forced theme and the first background colour
  // depend on it.
  ThemePref pref = read_saved_theme_pref(paths);
  // The icon pointer refers into context, so context has to outlive these settings; the tray uses
  // the same pointer further down.
  gtk::MainWindowSettings settings{
      .title = context.configuration.product_name,
      .page_url = std::string(kPageOrigin) + "/index.html",
      .width = 1280,
      .height = 820,
      .min_width = 380,
      .min_height = 560,
      .theme = window_theme_of(pref),
      .background = pref == ThemePref::Dark ? kDarkBackground : kLightBackground,
      .icon = context.default_window_icon ? &*context.default_window_icon : nullptr,
  };
  // Neither callback runs during the build itself: one forwards page messages under the main
  // window's label, the other decides what a close request does. The reply is moved into the
  // dispatch, which then owns the duty to answer.
  platform::Status built = app.build_main_window(
      settings,
      [&bridge](std::string_view message, std::string_view page_uri, BridgeReply reply) {
        bridge.dispatch(message, page_uri, kMainWindowLabel, std::move(reply));
      },
      [&app](platform::CloseRequest& request) { on_main_close_requested(app, request); });
  if (!built.ok()) return built;
  // Needs the GTK window that the build has just created, so it cannot move above the check of the
  // result.
  window_state.track(std::string(kMainWindowLabel), app.gtk_main_window()->gtk_window());

  // With the System preference the settings above assumed the light background, since the real
  // look can be asked only once the window exists. On a dark desktop the window starts with
  // kLightBackground, get_window_theme answers Dark, and both colours change to kDarkBackground
  // before the page loads. The web view follows only if the window took the colour, so the two
  // stay alike.
  if (pref == ThemePref::System) {
    gtk::MainWindow& window = *app.gtk_main_window();
    if (auto shown = window.get_window_theme()) {
      platform::Rgba colour = *shown == platform::WindowTheme::Dark ? kDarkBackground : kLightBackground;
      if (window.set_window_background(colour).ok()) window.set_webview_background(colour);
    }
  }
  // A missing tray fails the whole setup. A built one is moved into main's pointer, which keeps it
  // alive through the event loop.
  platform::TrayBuild built_tray = platform::build_tray(tray_settings(app, app, settings.icon));
  if (!built_tray.tray) return built_tray.status;
  tray = std::move(built_tray.tray);
  // Last on purpose: once the page loads it can call the bridge, and by then the window, its state
  // tracking and the tray are in place.
  app.load_main_page();
  return platform::Status::success();
}

}  // namespace

int main(int argc, char** argv) {
  // The automation flag is taken from this copy before the arguments go to the second start and
  // the deep links, so both see the list as that call leaves it.
  std::vector<std::string> args(argv, argv + argc);
  // WebDriver starts a development build with a flag of its own to drive the main web view.
  const bool automation = gtk::take_automation_flag(args);

  // Captured by reference and filled in once the app exists. A second start reported before then
  // finds null and is ignored.
  gtk::GtkApp* running = nullptr;
  // Runs before the toolkit and the context are set up, so a start that is handed over ends
  // without building either.
  platform::SingleInstanceStart instance = platform::single_instance_guard(
      "com.tolmur.desktop", SecondStart{working_directory(), args},
      [&running](std::vector<std::string> second_argv, std::string cwd) {
        if (running) second_instance_callback(*running, second_argv, cwd);
      });
  if (instance.role == platform::SingleInstanceStart::Role::HandedOver) return 0;
  if (instance.role == platform::SingleInstanceStart::Role::Unreachable) {
    // Another instance holds the program but did not answer: a second one would fight it over the same files.
    std::fprintf(stderr, "tolmur ya está abierto pero no responde: %s\n", instance.problem.c_str());
    return 1;
  }
  // Being alone without the guard is no reason to stop: the problem is printed and the start goes
  // on.
  if (instance.role == platform::SingleInstanceStart::Role::Alone)
    std::fprintf(stderr, "tolmur: sin instancia única: %s\n", instance.problem.c_str());

  PendingPath pending;
  // Declared before app, which is given a pointer to its embedded files; the reverse order of
  // destruction keeps the files valid for as long as app lives.
  config::GeneratedContext context = build_context_on_own_thread(embedded_web_files());

  if (auto problem = gtk::start_toolkit(argc, argv)) fail_start("error al iniciar tolmur: " + *problem);

  const config::AppConfiguration& configuration = context.configuration;
  gtk::GtkApp app(gtk::WebContextSettings{
      .files = &context.embedded_files,
      .security_policy = configuration.security_policy,
      .identifier = configuration.identifier,
      .notification_title = configuration.product_name,
      .automation = automation,
      .product_name = configuration.product_name,
      .version = configuration.version,
  });
  running = &app;
  // The key is checked first because at() throws on a missing one; without a deep-link entry the
  // schemes are read from a null JSON value.
  gtk::LinuxDeepLinks deep_links(configured_deep_link_schemes(configuration.plugins.contains("deep-link")
                                                                  ? configuration.plugins.at("deep-link")
                                                                  : nlohmann::json()),
                                 args);
  app.set_deep_links(&deep_links);

  gtk::GtkAppPaths paths(configuration.identifier);
  platform::LibsecretCredentialStore credentials;
  gtk::SystemClipboard clipboard;
  // The window is looked up through a function on each call, because it does not exist until
  // app_setup has built it.
  NativeCommandPorts ports{
      .paths = paths,
      .main_window = [&app]() -> platform::ThemedWindow* { return app.gtk_main_window(); },
      .credentials = credentials,
      .clipboard = clipboard,
      .pending_path = pending,
  };
  // The handler refers to ports, which is declared earlier and so outlives the bridge.
  Bridge bridge(make_invoke_key(), context.command_authority,
                [&ports](const CommandCall& call) { return app_invoke_handler(ports, call); });
  add_app_info_handlers(bridge, context.package_info);
  add_plugin_handlers(bridge, PluginPorts{
                                  .open_url = gtk::open_with_default_handler,
                                  .notify = gtk::show_notification,
                                  .notification_title = configuration.product_name,
                              });
  add_window_handlers(bridge, [&app]() -> platform::WindowOperations* { return app.gtk_main_window(); });
  // Has to come before app_setup, which builds the window and loads the page that talks to this
  // bridge.
  app.set_bridge_key(bridge.key());

  // Without a configuration directory the window state gets no file path, and the start continues.
  auto config_dir = paths.resolve_app_config_dir();
  gtk::WindowStatePersistence window_state(config_dir ? std::optional(*config_dir / kWindowStateFileName)
                                                      : std::nullopt);
  std::unique_ptr<platform::Tray> tray;
  platform::Status setup = app_setup(app, paths, pending, bridge, context, window_state, tray);
  if (!setup.ok()) fail_start("Failed to setup app: the setup hook failed: " + setup.message());
  // Blocks until the program is asked to quit. The window state is saved after that, while app and
  // its window still exist.
  const int exit_code = app.run_event_loop();
  window_state.save_all();
  return exit_code;
}
