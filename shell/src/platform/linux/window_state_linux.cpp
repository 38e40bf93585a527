/*
 * Carries window placement from one run to the next by keeping a live snapshot of each tracked
 * window. Tracking a window first applies the loaded entry for its label, then fills the snapshot,
 * and only then connects the GTK signals that keep it current. The handlers receive a pointer to
 * the list element, so that element has to outlive the connections. Saving copies the snapshots
 * over the loaded entries and writes the whole set, including windows already destroyed.
 */
#include "platform/linux/window_state_linux.h"

#include <vector>

namespace tolmur::gtk {
namespace {

// Rectangles are in GDK's application pixels, the same unit as the window sizes and positions used
// below. Without a display the list is empty.
std::vector<WindowRect> monitor_rects(GtkWindow* window) {
  std::vector<WindowRect> rects;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  const int count = display ? gdk_display_get_n_monitors(display) : 0;
  for (int i = 0; i < count; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    rects.push_back({area.x, area.y, area.width, area.height});
  }
  return rects;
}

// Size and position go first, so that they are what the window returns to after leaving the
// maximized or fullscreen state. An absent size or position leaves GTK's own choice in place.
void apply(GtkWindow* window, const WindowRestore& plan) {
  if (plan.size) gtk_window_resize(window, plan.size->width, plan.size->height);
  if (plan.position) gtk_window_move(window, plan.position->x, plan.position->y);
  if (!plan.decorated) gtk_window_set_decorated(window, FALSE);
  if (plan.maximized) gtk_window_maximize(window);
  if (plan.fullscreen) gtk_window_fullscreen(window);
}

}  // namespace

WindowStatePersistence::WindowStatePersistence(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
  // Without a file the map stays empty, so every lookup in track misses and no placement is
  // applied.
  if (file_) saved_ = load_window_states(*file_);
}

WindowStatePersistence::~WindowStatePersistence() {
  // A window may outlive this object, and its handlers would then write into freed list elements.
  // Destroyed windows have a null pointer and are skipped.
  for (auto& followed : followed_) {
    if (followed.window) g_signal_handlers_disconnect_by_data(followed.window, &followed);
  }
}

void WindowStatePersistence::track(std::string label, GtkWindow* window) {
  auto& followed = followed_.emplace_back(Followed{std::move(label), window, {}});
  // The label was moved into the element above, so the lookup has to use the element's copy.
  const auto saved = saved_.find(followed.label);
  if (saved != saved_.end()) apply(window, plan_window_restore(saved->second, monitor_rects(window)));
  // Until the window reports itself: what it was asked to be.
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(window, &width, &height);
  gtk_window_get_position(window, &x, &y);
  followed.snapshot = {{x, y, width, height}, x, y, false, false, false, gtk_window_get_decorated(window) != FALSE};
  if (saved != saved_.end()) {
    const auto& r = saved->second;
    // A window restored as maximized may never report an ordinary geometry during this run, so its
    // normal rectangle comes from the saved entry rather than from the values just read.
    followed.snapshot.normal = {r.prev_x, r.prev_y, r.width, r.height};
    followed.snapshot.maximized = r.maximized;
    followed.snapshot.fullscreen = r.fullscreen;
  }
  g_signal_connect(window, "configure-event", G_CALLBACK(&WindowStatePersistence::on_configure), &followed);
  g_signal_connect(window, "window-state-event", G_CALLBACK(&WindowStatePersistence::on_state), &followed);
  g_signal_connect(window, "destroy", G_CALLBACK(&WindowStatePersistence::on_destroy), &followed);
}

void WindowStatePersistence::follow_geometry(Followed& followed) {
  GtkWindow* window = followed.window;
  auto& snapshot = followed.snapshot;
  gtk_window_get_position(window, &snapshot.x, &snapshot.y);
  snapshot.visible = gtk_widget_get_visible(GTK_WIDGET(window)) != FALSE;
  snapshot.decorated = gtk_window_get_decorated(window) != FALSE;
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  // An unrealized window has no GdkWindow yet; its state then counts as empty, and only the
  // visibility test below holds back the update.
  const GdkWindowState state = gdk_window ? gdk_window_get_state(gdk_window) : GdkWindowState{};
  const bool placed_by_state = (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                                         GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) != 0;
  // The normal rectangle changes only while the user's own placement is showing. A window of
  // 800x600 maximized to 1920x1080 keeps 800x600 here, while x and y above still follow the
  // maximized position.
  if (!placed_by_state && snapshot.visible) {
    snapshot.normal.x = snapshot.x;
    snapshot.normal.y = snapshot.y;
    gtk_window_get_size(window, &snapshot.normal.width, &snapshot.normal.height);
  }
}

gboolean WindowStatePersistence::on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  follow_geometry(*static_cast<Followed*>(data));
  // FALSE lets GTK's remaining handlers process the event as well.
  return FALSE;
}

gboolean WindowStatePersistence::on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto& followed = *static_cast<Followed*>(data);
  // An iconified window keeps the states it had; being minimized is not remembered.
  if (!(event->new_window_state & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN))) {
    followed.snapshot.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    followed.snapshot.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  }
  follow_geometry(followed);
  return FALSE;
}

void WindowStatePersistence::on_destroy(GtkWidget*, gpointer data) {
  auto& followed = *static_cast<Followed*>(data);
  followed.snapshot.visible = false;
  // From here on neither save_all nor the destructor passes the dead window to GTK.
  followed.window = nullptr;
}

void WindowStatePersistence::save_all() {
  if (!file_) return;
  for (auto& followed : followed_) {
    if (followed.window) followed.snapshot.visible = gtk_widget_get_visible(GTK_WIDGET(followed.window)) != FALSE;
    // If two tracked windows share a label, the one tracked later wins.
    saved_[followed.label] = capture_window_state(followed.snapshot);
  }
  (void)save_window_states(*file_, saved_);
}

}  // namespace tolmur::gtk
