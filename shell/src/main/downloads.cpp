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

DownloadPath claim_download_path(const std::filesystem::path& folder, std::string_view name,
                                 const std::function<PathClaim(const std::filesystem::path&)>& claim) {
  size_t dot = name.rfind('.');
  bool has_extension = dot != std::string_view::npos && dot != 0;
  std::string_view stem = has_extension ? name.substr(0, dot) : name;
  std::string_view extension = has_extension ? name.substr(dot) : std::string_view();

  std::filesystem::path candidate = folder / std::string(name);
  for (unsigned long long n = 1;; ++n) {
    PathClaim found = claim(candidate);
    if (found != PathClaim::Taken) return {candidate, found == PathClaim::Claimed};
    candidate = folder / (std::string(stem) + " (" + std::to_string(n) + ")" + std::string(extension));
  }
}

}  // namespace tolmur
