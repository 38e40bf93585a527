#include "main/downloads.h"

namespace tolmur {

std::string download_file_name(std::string_view proposed_name, std::string_view url_path) {
  std::string name(proposed_name);
  if (name.empty() && url_path.starts_with('/')) name = url_path.substr(url_path.rfind('/') + 1);
  if (name.empty()) name = "archivo";
  for (char& c : name) {
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

namespace {

// A UTF-8 text cut to at most `bytes` bytes, never inside a character.
std::string_view cut_to(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// stem + suffix + extension, the stem shortened so the whole fits one file name of the file system.
std::string fitted_name(std::string_view stem, std::string_view suffix, std::string_view extension) {
  const size_t room = kMaxFileNameBytes - suffix.size() - extension.size();
  return std::string(cut_to(stem, room)) + std::string(suffix) + std::string(extension);
}

}  // namespace

DownloadPath claim_download_path(const std::filesystem::path& folder, std::string_view name,
                                 const std::function<PathClaim(const std::filesystem::path&)>& claim) {
  size_t dot = name.rfind('.');
  // An "extension" too long to leave room for a name is no extension: the name is cut as a whole.
  bool has_extension = dot != std::string_view::npos && dot != 0 && name.size() - dot <= kMaxExtensionBytes;
  std::string_view stem = has_extension ? name.substr(0, dot) : name;
  std::string_view extension = has_extension ? name.substr(dot) : std::string_view();

  std::filesystem::path candidate = folder / fitted_name(stem, "", extension);
  for (unsigned long long n = 1;; ++n) {
    PathClaim found = claim(candidate);
    if (found != PathClaim::Taken) return {candidate, found == PathClaim::Claimed};
    candidate = folder / fitted_name(stem, " (" + std::to_string(n) + ")", extension);
  }
}

}  // namespace tolmur
