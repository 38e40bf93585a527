#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tolmur::config {

// A structured scope value (text, number, flag, list, or map ordered by key).
using ScopeValue = nlohmann::json;

struct PermissionSet {
  std::string identifier;
  std::string description;
  // References: a bare identifier names a permission of the same manifest; "<manifest>:<identifier>"
  // and "<manifest>:default" name another manifest's permission or default set.
  std::vector<std::string> permissions;

  friend bool operator==(const PermissionSet&, const PermissionSet&) = default;
};

struct Permission {
  std::string identifier;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  // A scope on a permission without commands applies to its plugin as a whole.
  std::optional<std::vector<ScopeValue>> allowed_scope;
  std::optional<std::vector<ScopeValue>> denied_scope;

  friend bool operator==(const Permission&, const Permission&) = default;
};

struct PluginManifest {
  std::optional<PermissionSet> default_set;
  std::map<std::string, Permission> permissions;  // by identifier

  friend bool operator==(const PluginManifest&, const PluginManifest&) = default;
};

// Manifests by key: "core", "core:<part>" for the nine core parts, and the plugins' own names.
using PermissionManifests = std::map<std::string, PluginManifest>;

// The catalogue of every permission the page could be granted, per plugin (14 manifests).
PermissionManifests build_permission_manifests();

// The opener's scope of the system's default handler: {"url": "mailto:*"}, tel, http and https.
std::vector<ScopeValue> opener_default_url_scope();

// The plugin name of a manifest key: "core:window" -> "window", "opener" -> "opener".
std::string plugin_name_of(const std::string& manifest_key);

}  // namespace tolmur::config
