/*
 * Reads the configured schemes and picks out a start link that uses one of them. start_deep_links
 * compares schemes exactly, so the configured names are lower-cased when they are read.
 */
#include "main/deep_link_schemes.h"

#include <algorithm>

namespace tolmur {

std::optional<std::vector<std::string>> configured_deep_link_schemes(const nlohmann::json& deep_link_config) {
  if (!deep_link_config.is_object()) return std::nullopt;
  const auto desktop = deep_link_config.find("desktop");
  if (desktop == deep_link_config.end() || !desktop->is_object()) return std::nullopt;
  const auto list = desktop->find("schemes");
  if (list == desktop->end() || !list->is_array()) return std::nullopt;
  std::vector<std::string> schemes;
  for (const auto& item : *list) {
    // One entry that is not a string rejects the whole list, while an empty array gives an empty
    // list, which matches no link.
    if (!item.is_string()) return std::nullopt;
    std::string scheme = item.get<std::string>();
    // Only ASCII letters change, whatever the locale: "TolMur" becomes "tolmur".
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    schemes.push_back(std::move(scheme));
  }
  return schemes;
}

std::optional<std::vector<Url>> start_deep_links(const std::vector<std::string>& argv,
                                                 const std::vector<std::string>& schemes) {
  if (argv.size() != 2) return std::nullopt;
  auto url = parse_url(argv[1]);
  if (!url || std::find(schemes.begin(), schemes.end(), url->scheme) == schemes.end()) return std::nullopt;
  return std::vector<Url>{std::move(*url)};
}

}  // namespace tolmur
