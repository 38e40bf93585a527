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

// What reserving a path for a download found: it is now this download's (an empty file made in one
// step, so a second download at the same moment finds it taken), something is there already, or it
// could not tell.
enum class PathClaim { Claimed, Taken, Undecided };

struct DownloadPath {
  std::filesystem::path path;
  bool claimed = false;  // an empty file of ours is there, for the web view to write over
};

// The longest file name the file system takes (bytes of UTF-8), and the longest ending after the
// last dot that is kept as the extension when a name is shortened to fit.
inline constexpr size_t kMaxFileNameBytes = 255;
inline constexpr size_t kMaxExtensionBytes = 32;

// The first path in `folder` for `name` that `claim` does not find taken: the name itself, then
// "stem (1).ext", "stem (2).ext"... A path whose claim cannot be decided counts as free. A name longer
// than the file system takes has its stem shortened (never inside a character) so that it fits with
// its number and extension.
DownloadPath claim_download_path(const std::filesystem::path& folder, std::string_view name,
                                 const std::function<PathClaim(const std::filesystem::path&)>& claim);

inline constexpr std::string_view kDownloadSavedText = "Quedó en tu carpeta Descargas.";
inline constexpr std::string_view kDownloadFailedText = "No se pudo descargar el archivo.";

inline std::string_view download_notice_body(bool succeeded) {
  return succeeded ? kDownloadSavedText : kDownloadFailedText;
}

}  // namespace tolmur
