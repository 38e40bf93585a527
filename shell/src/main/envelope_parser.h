#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tolmur {

// Parses a call's JSON text as nlohmann::json::parse would, except that `args.png`, when it is an
// array of whole numbers 0 to 255, arrives as a binary value: an image of 24 MiB is 25 million
// array elements, which as JSON values would take over 400 MB. Nothing when the text is not JSON.
std::optional<nlohmann::json> parse_envelope(std::string_view text);

}  // namespace tolmur
