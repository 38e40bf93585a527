#pragma once
// The desktop's own handlers the shell hands things to: the default URL handler and the
// notification server. Failures are ignored; the shell never fails loudly after start-up.
#include <filesystem>
#include <string_view>

namespace tolmur::gtk {

void open_with_default_handler(std::string_view url);

void show_notification(std::string_view title, std::string_view body);

// The user's Downloads folder, else the temporary folder; resolved anew on every call.
std::filesystem::path resolve_download_dir();

}  // namespace tolmur::gtk
