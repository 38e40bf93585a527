/*
 * Makes the program the user's handler for its URL schemes and reads the links it was started
 * with. register_schemes looks up the program's own file and the user's XDG folders, then
 * register_scheme_handler writes a desktop entry and points the defaults in mimeapps.list at it.
 * The role picked by the build decides which entry that is and whether other programs' defaults
 * are replaced.
 */
#include "platform/linux/deep_links_linux.h"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "main/deep_link_schemes.h"
#include "main/file_text.h"
#include "main/scheme_handler_entry.h"
#include "platform/linux/development.h"

namespace tolmur::gtk {
namespace {

// Only an absolute value of the variable counts; otherwise the folder under HOME is used. With
// XDG_DATA_HOME=data and HOME=/home/u, the data folder is /home/u/.local/share.
std::optional<std::filesystem::path> xdg_dir(const char* variable, const char* under_home) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return std::filesystem::path(value);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / under_home;
}

enum class Written { Unchanged, Changed, Failed };

// A read that gives nothing never equals a text, so even an empty text is then written.
Written write_if_changed(const std::filesystem::path& file, const std::string& text) {
  if (read_text_file(file) == text) return Written::Unchanged;
  return write_text_file_atomically(file, text) ? Written::Changed : Written::Failed;
}

// Launchers that read only the folder's cache find a new entry once this has run; nothing waits for it.
void refresh_desktop_database(const std::filesystem::path& applications) {
  gchar* argv[] = {const_cast<gchar*>("update-desktop-database"), const_cast<gchar*>(applications.c_str()), nullptr};
  g_spawn_async(nullptr, argv, nullptr,
                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

std::optional<XdgUserFiles> xdg_user_files() {
  const auto data = xdg_dir("XDG_DATA_HOME", ".local/share");
  const auto config = xdg_dir("XDG_CONFIG_HOME", ".config");
  if (!data || !config) return std::nullopt;
  return XdgUserFiles{*data / "applications", *config / "mimeapps.list"};
}

std::optional<std::filesystem::path> current_executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

platform::Status register_scheme_handler(const std::filesystem::path& executable,
                                         std::span<const std::string> schemes, const XdgUserFiles& files,
                                         SchemeHandlerRole role) {
  const auto entry = files.applications / role.desktop_id;
  // The entry goes first: when it cannot be written, the return below comes before any default is
  // pointed at it.
  const auto entry_written = write_if_changed(entry, scheme_handler_desktop_entry(executable.string(), schemes));
  if (entry_written == Written::Failed) return platform::Status::failure("cannot write " + entry.string());
  std::string mimeapps = read_text_file(files.mimeapps).value_or("");
  for (const auto& scheme : schemes) {
    const std::string mime = "x-scheme-handler/" + scheme;
    if (!role.replaces_other_handlers) {
      const auto current = mimeapps_default(mimeapps, mime);
      // With the development role, a scheme whose default is, say, other.desktop is passed over;
      // one with no default, or with this entry already, is set below.
      if (current && *current != role.desktop_id) continue;
    }
    // Changes gather in the text, so the file is written at most once for all schemes.
    mimeapps = mimeapps_with_default(mimeapps, mime, role.desktop_id);
  }
  if (write_if_changed(files.mimeapps, mimeapps) == Written::Failed)
    return platform::Status::failure("cannot write " + files.mimeapps.string());
  // The cache is built from the desktop entries, so a change to mimeapps.list alone needs no
  // refresh.
  if (entry_written == Written::Changed) refresh_desktop_database(files.applications);
  return platform::Status::success();
}

LinuxDeepLinks::LinuxDeepLinks(std::optional<std::vector<std::string>> schemes, std::vector<std::string> argv)
    : schemes_(std::move(schemes)), argv_(std::move(argv)) {}

platform::Status LinuxDeepLinks::register_schemes() {
  // Having nothing to register is a success, settled before the lookups that could fail.
  if (!schemes_ || schemes_->empty()) return platform::Status::success();
  const auto executable = current_executable();
  if (!executable) return platform::Status::failure("cannot find the program's own file");
  const auto files = xdg_user_files();
  if (!files) return platform::Status::failure("no home folder to register the link schemes in");
  return register_scheme_handler(*executable, *schemes_, *files,
                                 scheme_handler_role());
}

std::optional<std::vector<Url>> LinuxDeepLinks::start_links() {
  if (!schemes_) return std::nullopt;
  auto links = start_deep_links(argv_, *schemes_);
  // A start without links leaves the current list as it was.
  if (links) current_ = *links;
  return links;
}

}  // namespace tolmur::gtk
