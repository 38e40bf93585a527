#include "platform/linux/system_handlers.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/linux/development.h"

namespace tolmur::gtk {

void open_with_default_handler(std::string_view url) {
  std::string text(url);
  if (const char* opener = development_url_opener()) {
    const char* argv[] = {opener, text.c_str(), nullptr};
    g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
    return;
  }
  g_app_info_launch_default_for_uri(text.c_str(), nullptr, nullptr);
}

// Notification servers read the body as markup, while what the page sends is other people's plain
// text: it is escaped. The summary is plain text by the protocol, and servers escape it themselves.
void show_notification(std::string_view title, std::string_view body) {
  if (!notify_is_initted() && !notify_init(std::string(title).c_str())) return;
  gchar* escaped_body = g_markup_escape_text(body.data(), static_cast<gssize>(body.size()));
  NotifyNotification* notice = notify_notification_new(std::string(title).c_str(), escaped_body, nullptr);
  g_free(escaped_body);
  notify_notification_show(notice, nullptr);
  g_object_unref(notice);
}

std::filesystem::path resolve_download_dir() {
  g_reload_user_special_dirs_cache();
  if (const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return downloads;
  return g_get_tmp_dir();
}

PathClaim claim_new_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::close(fd);
    return PathClaim::Claimed;
  }
  return errno == EEXIST ? PathClaim::Taken : PathClaim::Undecided;
}

}  // namespace tolmur::gtk
