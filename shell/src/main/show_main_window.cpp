#include "main/show_main_window.h"

namespace tolmur {

void show_main_window(platform::App& app) {
  platform::Window* window = app.main_window();
  if (!window) return;
  // A window manager may refuse any of these; the next request is still worth making.
  window->unminimize();
  window->show();
  window->set_focus();
}

}  // namespace tolmur
