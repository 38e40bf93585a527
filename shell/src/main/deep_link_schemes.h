#pragma once
// The URL schemes the program answers for, and the links it was started with.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "url/url.h"

namespace tolmur {

// The desktop schemes of the deep-link plugin's configuration ({"desktop": {"schemes": [...]}}), lower-cased.
// Nothing when the configuration has no such list.
std::optional<std::vector<std::string>> configured_deep_link_schemes(const nlohmann::json& deep_link_config);

// A start whose command line is the program and one URL of a configured scheme was started with that link.
// Nothing for any other command line.
std::optional<std::vector<Url>> start_deep_links(const std::vector<std::string>& argv,
                                                 const std::vector<std::string>& schemes);

}  // namespace tolmur
