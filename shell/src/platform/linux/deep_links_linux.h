#pragma once
// The deep-link facility on Linux: the schemes are registered for the user as a desktop entry that handles
// x-scheme-handler/<scheme>, made the default in the user's mimeapps.list.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/scheme_handler_entry.h"
#include "platform/deep_links.h"

namespace tolmur::gtk {

// Where the user's own desktop entries and default applications live.
struct XdgUserFiles {
  std::filesystem::path applications;  // $XDG_DATA_HOME/applications, else ~/.local/share/applications
  std::filesystem::path mimeapps;      // $XDG_CONFIG_HOME/mimeapps.list, else ~/.config/mimeapps.list
};
std::optional<XdgUserFiles> xdg_user_files();

// Which entry a build writes, and whether it takes a scheme another program handles: the installed program
// becomes the handler; a development or test build writes an entry of its own and takes only schemes nothing
// else handles, so it never replaces the user's own handler.
struct SchemeHandlerRole {
  std::string_view desktop_id;
  bool replaces_other_handlers;
};
inline constexpr SchemeHandlerRole kInstalledHandler{kSchemeHandlerDesktopId, true};
inline constexpr SchemeHandlerRole kDevelopmentHandler{kDevelopmentSchemeHandlerDesktopId, false};

// Writes the handler's desktop entry and points each scheme at it; files already right are left alone. A new or
// changed entry also has update-desktop-database refresh the folder's cache, unwaited and unchecked.
platform::Status register_scheme_handler(const std::filesystem::path& executable,
                                         std::span<const std::string> schemes, const XdgUserFiles& files,
                                         SchemeHandlerRole role = kInstalledHandler);

// The running program's own file.
std::optional<std::filesystem::path> current_executable();

class LinuxDeepLinks final : public platform::DeepLinks {
 public:
  // `schemes` is nothing when the configuration has none; `argv` is this start's command line.
  LinuxDeepLinks(std::optional<std::vector<std::string>> schemes, std::vector<std::string> argv);

  const std::vector<std::string>* schemes() const override { return schemes_ ? &*schemes_ : nullptr; }
  platform::Status register_schemes() override;
  std::optional<std::vector<Url>> start_links() override;
  void set_current_links(std::vector<Url> links) override { current_ = std::move(links); }

 private:
  std::optional<std::vector<std::string>> schemes_;
  std::vector<std::string> argv_;
  std::vector<Url> current_;
};

}  // namespace tolmur::gtk
