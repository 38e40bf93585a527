#pragma once
// The window-state facility on GTK: restores a window's saved placement when it is created, follows its size,
// position and states while it lives, and writes them all to the window-state file when the program ends.
#include <gtk/gtk.h>

#include <filesystem>
#include <list>
#include <optional>
#include <string>

#include "main/window_state.h"

namespace tolmur::gtk {

class WindowStatePersistence {
 public:
  // `file` is nothing when the configuration folder cannot be found: then nothing is restored or saved.
  explicit WindowStatePersistence(std::optional<std::filesystem::path> file);
  ~WindowStatePersistence();
  WindowStatePersistence(const WindowStatePersistence&) = delete;
  WindowStatePersistence& operator=(const WindowStatePersistence&) = delete;

  // Applies the placement saved for `label` to `window`, which is not shown yet, and follows the window from then
  // on. A saved hidden window is still shown by its owner: nothing here hides a window.
  void track(std::string label, GtkWindow* window);

  // Writes every followed window into the file, keeping the entries of labels that are not open. A failure is
  // ignored: the next run starts from the last good file.
  void save_all();

 private:
  struct Followed {
    std::string label;
    GtkWindow* window = nullptr;  // nullptr once destroyed; its last snapshot stays
    WindowSnapshot snapshot;
  };

  static gboolean on_configure(GtkWidget* widget, GdkEvent* event, gpointer data);
  static gboolean on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer data);
  static void on_destroy(GtkWidget* widget, gpointer data);
  static void follow_geometry(Followed& followed);

  std::optional<std::filesystem::path> file_;
  WindowStates saved_;
  std::list<Followed> followed_;  // stable addresses: the signal handlers hold pointers into it
};

}  // namespace tolmur::gtk
