#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolmur {

// A URL as the WHATWG URL Standard defines it. Components hold their serialized forms: the host is
// the serialized host (domain, dotted IPv4, bracketed IPv6, opaque host or empty), every path
// segment, the query and the fragment are already percent-encoded.
struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;  // nullopt: no host at all; "": the empty host
  std::optional<std::uint16_t> port;  // nullopt also when the port is the scheme's default
  std::vector<std::string> path;  // segments of a hierarchical path
  std::optional<std::string> opaque_path;  // set instead of `path` for URLs such as "mailto:x"
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_special() const;
  bool has_opaque_path() const { return opaque_path.has_value(); }

  // The serializations the URL interface of browsers exposes, under the same names.
  std::string href() const;
  std::string origin() const;
  std::string protocol() const;  // scheme + ":"
  std::string host_with_port() const;  // the interface's "host"
  std::string hostname() const;
  std::string port_text() const;  // the interface's "port"
  std::string pathname() const;
  std::string search() const;  // "" or "?" + query
  std::string hash() const;  // "" or "#" + fragment
};

// Parses `input` (UTF-8; invalid sequences count as U+FFFD) against an optional base URL.
// Returns nullopt where the standard's parser returns failure.
std::optional<Url> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace tolmur
