#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/glob_pattern.h"
#include "config/permission_manifests.h"

namespace tolmur::config {

// Where a granted call may come from. Every grant of this program is local: only pages the shell
// serves from its embedded files.
enum class ExecutionContext { Local };

// One grant of one command.
struct ResolvedCommand {
  ExecutionContext context = ExecutionContext::Local;
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
  std::optional<std::uint64_t> scope_id;

  friend bool operator==(const ResolvedCommand&, const ResolvedCommand&) = default;
};

struct ResolvedScope {
  std::vector<ScopeValue> allowed;
  std::vector<ScopeValue> denied;

  friend bool operator==(const ResolvedScope&, const ResolvedScope&) = default;
};

// Command keys are "plugin:<plugin name>|<command>", ordered byte by byte.
using CommandTable = std::map<std::string, std::vector<ResolvedCommand>, std::less<>>;

struct ResolvedPermissions {
  CommandTable allowed_commands;
  CommandTable denied_commands;
  std::map<std::uint64_t, ResolvedScope> command_scopes;
  std::map<std::string, ResolvedScope, std::less<>> global_scopes;  // by plugin name

  friend bool operator==(const ResolvedPermissions&, const ResolvedPermissions&) = default;
};

// A grant list: permission references such as "core:default" or "core:window:allow-set-size",
// given to the windows matching `windows`, for local pages.
struct Grants {
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

// What window "main" is granted.
const Grants& main_window_grants();

// Applies a grant list to the manifests. Throws std::invalid_argument on an unknown reference.
ResolvedPermissions resolve_grants(const PermissionManifests& manifests, const Grants& grants);

// The compiled tables of window "main": what resolve_grants gives for main_window_grants().
ResolvedPermissions compiled_main_window_permissions();

// Decides every plugin command a page calls.
class CommandAuthority {
 public:
  CommandAuthority(PermissionManifests manifests, ResolvedPermissions resolved);

  // True when `command_key` may be called from a window labelled `window_label` by a page that is
  // (`local_page`) or is not one of the embedded pages.
  bool allows(std::string_view command_key, std::string_view window_label, bool local_page) const;

  // The opener's global scope: true when `url` matches an allowed {"url": pattern} and no denied one.
  bool opener_allows_url(std::string_view url) const;

  const PermissionManifests& manifests() const { return manifests_; }
  const ResolvedPermissions& resolved() const { return resolved_; }

 private:
  PermissionManifests manifests_;
  ResolvedPermissions resolved_;
};

}  // namespace tolmur::config
