#pragma once
// Where a download is saved and what the user is told afterwards.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tolmur {

// The name to save under: the name the web view proposes, else the last segment of the address's
// hierarchical path as written, else "archivo"; characters Windows and most file managers refuse
// ( / \ : * ? " < > | ) become "_".
std::string download_file_name(std::string_view proposed_name, std::string_view url_path);

// The first free path in `folder` for `name`: the name itself, then "stem (1).ext", "stem (2).ext"...
// `exists` reports whether anything is at a path; a path it cannot decide counts as free.
std::filesystem::path free_download_path(const std::filesystem::path& folder, std::string_view name,
                                         const std::function<bool(const std::filesystem::path&)>& exists);

inline constexpr std::string_view kDownloadSavedText = "Quedó en tu carpeta Descargas.";
inline constexpr std::string_view kDownloadFailedText = "No se pudo descargar el archivo.";

inline std::string_view download_notice_body(bool succeeded) {
  return succeeded ? kDownloadSavedText : kDownloadFailedText;
}

}  // namespace tolmur
