#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolmur::url_detail {

// The host parser: `input` is the host text as written in the URL (UTF-8). Special schemes get
// domains (through IDNA), IPv4 and IPv6 addresses; other schemes get IPv6 addresses and opaque hosts.
// Returns the serialized host, or nullopt on failure.
std::optional<std::string> parse_host(std::string_view input, bool is_special);

}  // namespace tolmur::url_detail
