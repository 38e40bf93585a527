#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/command_authority.h"
#include "main/embedded_files.h"
#include "png/png_decoder.h"
#include "url/url.h"

namespace tolmur::config {

// The content security policy delivered with every page the shell serves.
std::string_view content_security_policy();

struct AppConfiguration {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string security_policy;
  Url dev_url;                       // development builds only; this build serves the embedded files
  std::string frontend_dir;          // relative to shell/config
  std::vector<std::string> bundle_icons;
  std::map<std::string, nlohmann::json> plugins;  // plugin name -> its configuration
};

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;
  std::string build;

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Semantic Versioning 2.0.0. Throws std::invalid_argument when `text` is not a version.
SemanticVersion parse_semantic_version(std::string_view text);

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string source_package_name;

  // The version as the page reads it, e.g. "0.3.20".
  std::string version_text() const;
};

// The shell's built-in configuration, built once per run and read-only afterwards.
struct GeneratedContext {
  AppConfiguration configuration;
  EmbeddedFileTable embedded_files;  // the pages' source, kept as handed in
  std::optional<RgbaImage> default_window_icon;
  PackageInfo package_info;
  CommandAuthority command_authority;
};

// The program's embedded icon, decoded; nothing when it cannot be decoded.
std::optional<RgbaImage> load_default_window_icon();

// Builds the whole context, or throws: a built-in value that does not parse is a build defect.
GeneratedContext generated_context(EmbeddedFileTable files);

}  // namespace tolmur::config
