#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "main/native_commands.h"

namespace tolmur {

// The largest call the page makes is an image copy: at most 24 MiB of PNG bytes, each written as up
// to three digits and a comma, inside a small envelope. Anything longer is refused unread.
inline constexpr std::size_t kMaxEnvelopeBytes = 4 * kMaxPngBytes + 65'536;

// Parses a call's JSON text as nlohmann::json::parse would, except that `args.png`, when it is an
// array of whole numbers 0 to 255, arrives as a binary value: an image of 24 MiB is 25 million
// array elements, which as JSON values would take over 400 MB. Nothing when the text is not JSON or is
// longer than kMaxEnvelopeBytes.
std::optional<nlohmann::json> parse_envelope(std::string_view text);

}  // namespace tolmur
