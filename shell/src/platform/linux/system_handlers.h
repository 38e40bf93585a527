#pragma once
// The desktop's own handlers the shell hands things to: the default URL handler and the
// notification server. Failures are ignored; the shell never fails loudly after start-up.
#include <filesystem>
#include <string_view>

#include "main/downloads.h"

namespace tolmur::gtk {

void open_with_default_handler(std::string_view url);

void show_notification(std::string_view title, std::string_view body);

// The user's Downloads folder, else the temporary folder; resolved anew on every call.
std::filesystem::path resolve_download_dir();

// Makes an empty file at `path` unless anything (a file, a folder, a link, even a dangling one) is
// there: in one step of the file system, so two callers never both get one path.
PathClaim claim_new_file(const std::filesystem::path& path);

}  // namespace tolmur::gtk
