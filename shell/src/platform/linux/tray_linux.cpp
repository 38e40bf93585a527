// The tray icon: a StatusNotifierItem through ayatana-appindicator when the session has a host for one, else an
// XEmbed icon through GtkStatusIcon. Only the latter tells a left click from a right one; a StatusNotifierItem
// host opens the menu on any click, and "Abrir tolmur" is there.
#include <gtk/gtk.h>
#include <unistd.h>

#include <string>

#ifdef TOLMUR_HAVE_AYATANA
#include <libayatana-appindicator/app-indicator.h>

#include "platform/linux/single_instance_channel.h"
#endif

#include "platform/tray.h"

G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // GtkStatusIcon is the only way to an XEmbed tray in GTK 3

namespace tolmur::platform {
namespace {

// Returns a new reference that the caller must release. g_bytes_new copies the pixels and the
// pixbuf keeps its own reference to the copy, so the result outlives `icon`. Rows are packed at
// four bytes per pixel: a 22-pixel-wide icon has a stride of 88. The buffer must hold width *
// height * 4 bytes, which build_tray checks beforehand.
GdkPixbuf* pixbuf_of(const RgbaImage& icon) {
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width) * 4);
  g_bytes_unref(bytes);
  return pixbuf;
}

// The menu's items carry their id; activating one calls the settings' menu handler.
class TrayMenu {
 public:
  TrayMenu(const std::vector<TrayMenuItem>& items, std::function<void(std::string_view)> on_menu)
      : on_menu_(std::move(on_menu)), menu_(gtk_menu_new()) {
    // A new menu has a floating reference; sinking it makes this object an owner, matched by the
    // unref in the destructor.
    g_object_ref_sink(menu_);
    for (const auto& item : items) {
      GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
      // The item gets its own copy of the id, freed along with it, so `items` need not outlive the
      // constructor.
      g_object_set_data_full(G_OBJECT(widget), "tolmur-item-id", g_strdup(item.id.c_str()), g_free);
      g_signal_connect(widget, "activate", G_CALLBACK(&TrayMenu::on_activate), this);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu_), widget);
    }
    gtk_widget_show_all(menu_);
  }
  ~TrayMenu() {
    // Destroying takes the menu and its items apart, so no later "activate" reaches this object;
    // the unref then drops the reference taken in the constructor.
    gtk_widget_destroy(menu_);
    g_object_unref(menu_);
  }
  // The items' signals hold `this`, so a copy would share the menu while its clicks still went to
  // the first object.
  TrayMenu(const TrayMenu&) = delete;
  TrayMenu& operator=(const TrayMenu&) = delete;

  GtkMenu* menu() const { return GTK_MENU(menu_); }

 private:
  static void on_activate(GtkMenuItem* item, gpointer self) {
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), "tolmur-item-id"));
    auto& handler = static_cast<TrayMenu*>(self)->on_menu_;
    // An empty std::function would throw when called, and an exception must not pass through GTK's
    // C code.
    if (id && handler) handler(id);
  }

  std::function<void(std::string_view)> on_menu_;
  GtkWidget* menu_;
};

// Gives nothing for events with no counterpart in TrayIconClick, such as button 8 or a triple
// press. GDK sends the single presses of a double click as well, so the handler sees Click down,
// Click up, Click down, DoubleClick down, Click up.
std::optional<TrayIconClick> click_of(const GdkEventButton* event) {
  TrayIconClick click;
  switch (event->button) {
    case 1: click.button = TrayIconClick::Button::Left; break;
    case 2: click.button = TrayIconClick::Button::Middle; break;
    case 3: click.button = TrayIconClick::Button::Right; break;
    default: return std::nullopt;
  }
  switch (event->type) {
    case GDK_BUTTON_PRESS: click.type = TrayIconClick::Type::Click; click.state = TrayIconClick::ButtonState::Down; break;
    case GDK_2BUTTON_PRESS: click.type = TrayIconClick::Type::DoubleClick; click.state = TrayIconClick::ButtonState::Down; break;
    case GDK_BUTTON_RELEASE: click.type = TrayIconClick::Type::Click; click.state = TrayIconClick::ButtonState::Up; break;
    default: return std::nullopt;
  }
  // Root-window coordinates, with the fraction dropped: 812.7 becomes 812.
  click.x = static_cast<int>(event->x_root);
  click.y = static_cast<int>(event->y_root);
  return click;
}

class StatusIconTray final : public Tray {
 public:
  explicit StatusIconTray(TraySettings settings)
      : settings_(std::move(settings)), menu_(settings_.menu, settings_.on_menu) {
    // Dereferences the icon unchecked; build_tray has already refused settings without one.
    GdkPixbuf* pixbuf = pixbuf_of(*settings_.icon);
    icon_ = gtk_status_icon_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    gtk_status_icon_set_name(icon_, settings_.id.c_str());
    gtk_status_icon_set_tooltip_text(icon_, settings_.tooltip.c_str());
    // Press and release share one handler, because click_of reads the difference from the event's
    // type.
    g_signal_connect(icon_, "button-press-event", G_CALLBACK(&StatusIconTray::on_button), this);
    g_signal_connect(icon_, "button-release-event", G_CALLBACK(&StatusIconTray::on_button), this);
    g_signal_connect(icon_, "popup-menu", G_CALLBACK(&StatusIconTray::on_popup_menu), this);
    g_signal_connect(icon_, "activate", G_CALLBACK(&StatusIconTray::on_activate), this);
    gtk_status_icon_set_visible(icon_, TRUE);
  }
  ~StatusIconTray() override {
    // The handlers hold `this`, so they go first: hiding the icon, or a reference held elsewhere,
    // must not lead to a call into a half-destroyed tray.
    g_signal_handlers_disconnect_by_data(icon_, this);
    gtk_status_icon_set_visible(icon_, FALSE);
    g_object_unref(icon_);
  }

 private:
  static gboolean on_button(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    auto* tray = static_cast<StatusIconTray*>(self);
    if (const auto click = click_of(event); click && tray->settings_.on_icon) tray->settings_.on_icon(*click);
    return FALSE;  // the icon's own behaviour (the menu on a right click) goes on
  }

  static void on_popup_menu(GtkStatusIcon* icon, guint button, guint time, gpointer self) {
    auto* tray = static_cast<StatusIconTray*>(self);
    // The positioning function takes the icon as its user data, which is why `icon` follows it.
    // Button and time come from the signal, so GTK can tie the popup to the click that caused it.
    gtk_menu_popup(tray->menu_.menu(), nullptr, nullptr, gtk_status_icon_position_menu, icon, button, time);
  }

  static void on_activate(GtkStatusIcon* icon, gpointer self) {
    auto* tray = static_cast<StatusIconTray*>(self);
    // "activate" brings no button or time of its own, so the popup is given button 1 and the time
    // of the event being handled.
    if (tray->settings_.menu_on_left_click)
      gtk_menu_popup(tray->menu_.menu(), nullptr, nullptr, gtk_status_icon_position_menu, icon, 1,
                     gtk_get_current_event_time());
  }

  // Must stay declared before menu_: members are initialised in this order, and menu_ is built
  // from settings_.
  TraySettings settings_;
  TrayMenu menu_;
  GtkStatusIcon* icon_ = nullptr;
};

#ifdef TOLMUR_HAVE_AYATANA
bool status_notifier_host_present() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  // Blocks the calling thread for at most 500 ms. NO_AUTO_START keeps the question from launching
  // a watcher; if none is running the call fails, the answer is null, and the tray falls back to
  // GtkStatusIcon.
  GVariant* answer = g_dbus_connection_call_sync(
      bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, nullptr);
  g_object_unref(bus);
  if (!answer) return false;
  GVariant* value = nullptr;
  // Properties.Get wraps its result in a variant, so the boolean has to be unpacked first. Its
  // type is tested before it is read, since g_variant_get_boolean accepts nothing but a boolean.
  g_variant_get(answer, "(v)", &value);
  const bool present = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
  if (value) g_variant_unref(value);
  g_variant_unref(answer);
  return present;
}

class IndicatorTray final : public Tray {
 public:
  IndicatorTray(TraySettings settings, const std::filesystem::path& icon_dir)
      : settings_(std::move(settings)), menu_(settings_.menu, settings_.on_menu) {
    // "tolmur-tray" is an icon name without extension, looked up in icon_dir; it has to match the
    // tolmur-tray.png that write_indicator_icon saves there.
    indicator_ = app_indicator_new_with_path(settings_.id.c_str(), "tolmur-tray",
                                             APP_INDICATOR_CATEGORY_APPLICATION_STATUS, icon_dir.c_str());
    app_indicator_set_title(indicator_, settings_.tooltip.c_str());
    app_indicator_set_menu(indicator_, menu_.menu());
    // Activated last, when title and menu are already in place.
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }
  ~IndicatorTray() override {
    // This body runs before the members are destroyed, so the indicator is hidden and released
    // while menu_ still exists.
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }

 private:
  TraySettings settings_;
  TrayMenu menu_;
  AppIndicator* indicator_ = nullptr;
};

// A host reads the icon from a file: the icon goes into the private runtime folder.
std::optional<std::filesystem::path> write_indicator_icon(const RgbaImage& icon) {
  const auto runtime = gtk::private_runtime_dir(::getuid());
  if (!runtime) return std::nullopt;
  const auto dir = *runtime / "tolmur-tray";
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return std::nullopt;
  GdkPixbuf* pixbuf = pixbuf_of(icon);
  const gboolean saved = gdk_pixbuf_save(pixbuf, (dir / "tolmur-tray.png").c_str(), "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  // A failed save is not fatal: build_tray then uses the XEmbed icon.
  if (!saved) return std::nullopt;
  return dir;
}
#endif

}  // namespace

TrayBuild build_tray(TraySettings settings) {
  // The size test protects pixbuf_of from reading past the pixels: a 32 by 32 icon needs exactly
  // 4096 bytes. Starting with std::size_t makes the whole product use that width.
  if (!settings.icon || settings.icon->width == 0 || settings.icon->height == 0 ||
      settings.icon->rgba.size() != std::size_t{settings.icon->width} * settings.icon->height * 4)
    return {nullptr, Status::failure("the tray icon has no usable image")};
  if (settings.menu.empty()) return {nullptr, Status::failure("the tray menu has no items")};
#ifdef TOLMUR_HAVE_AYATANA
  if (status_notifier_host_present()) {
    // The settings are moved only after the icon file is written, so when that fails they are
    // still intact for StatusIconTray below.
    if (const auto icon_dir = write_indicator_icon(*settings.icon))
      return {std::make_unique<IndicatorTray>(std::move(settings), *icon_dir), Status::success()};
  }
#endif
  return {std::make_unique<StatusIconTray>(std::move(settings)), Status::success()};
}

}  // namespace tolmur::platform

G_GNUC_END_IGNORE_DEPRECATIONS
