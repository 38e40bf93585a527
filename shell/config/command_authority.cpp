/*
 * Turns permission references into tables of plugin commands and URL scopes, and answers from such
 * tables whether a call or an address is permitted. Resolver follows each reference through the
 * manifests, expands default sets recursively and adds what it finds to one result. The main
 * window's tables can also be built straight from a fixed key list, without walking the manifests.
 * CommandAuthority takes finished tables and only reads them, checking denials before allowances;
 * whatever the tables do not mention is refused.
 */
#include "config/command_authority.h"

#include <stdexcept>
#include <utility>

namespace tolmur::config {
namespace {

// grant() tests for this name before it searches a manifest's permissions, so a permission called
// "default" could not be reached.
constexpr std::string_view kDefaultSet = "default";

// Lives for one resolve_grants call. It refers to the manifests and grants without copying them,
// and out collects the results of all references; if one throws, the partly filled out is dropped
// with the resolver.
struct Resolver {
  const PermissionManifests& manifests;
  const Grants& grants;
  ResolvedPermissions out;

  const PluginManifest& manifest(const std::string& key) const {
    auto it = manifests.find(key);
    if (it == manifests.end()) throw std::invalid_argument("unknown permission manifest: " + key);
    return it->second;
  }

  // The value stored for one granted command: one pattern per window of the grant list, with the
  // context left at Local. An empty window list would give an entry that matches no window.
  ResolvedCommand entry() const {
    ResolvedCommand command;
    for (const std::string& window : grants.windows) command.windows.emplace_back(window);
    return command;
  }

  // A reference from outside a manifest: "<manifest key>:<identifier>", the identifier after the last ":".
  void grant_reference(const std::string& reference) {
    // Manifest keys can contain colons themselves, hence the search from the right:
    // "core:window:allow-set-size" splits into key "core:window" and identifier "allow-set-size".
    std::size_t colon = reference.rfind(':');
    if (colon == std::string::npos) throw std::invalid_argument("permission reference without manifest: " + reference);
    grant(reference.substr(0, colon), reference.substr(colon + 1));
  }

  // Applies one permission or expands a default set, calling itself for nested sets, so sets must
  // not refer to each other in a circle. "core:default" leads to "core:window:default" and from
  // there to single permissions such as "allow-title".
  void grant(const std::string& manifest_key, const std::string& identifier) {
    const PluginManifest& m = manifest(manifest_key);
    if (identifier == kDefaultSet) {
      if (!m.default_set) throw std::invalid_argument("manifest without default set: " + manifest_key);
      for (const std::string& member : m.default_set->permissions) {
        // A colon marks a full reference to a manifest, as in the set of "core"; a member without
        // one is looked up in the manifest at hand.
        if (member.find(':') != std::string::npos) {
          grant_reference(member);
        } else {
          grant(manifest_key, member);
        }
      }
      return;
    }
    auto it = m.permissions.find(identifier);
    if (it == m.permissions.end()) throw std::invalid_argument("unknown permission: " + manifest_key + ":" + identifier);
    apply(plugin_name_of(manifest_key), it->second);
  }

  void apply(const std::string& plugin, const Permission& permission) {
    bool has_commands = !permission.allowed_commands.empty() || !permission.denied_commands.empty();
    bool has_scope = permission.allowed_scope || permission.denied_scope;
    // A scope is stored below for the whole plugin. A permission with both commands and a scope
    // would lose the tie between the two, so it is rejected.
    if (has_commands && has_scope) {
      throw std::invalid_argument("scoped commands have no table here: " + permission.identifier);
    }
    for (const std::string& command : permission.allowed_commands) {
      // Appending keeps one entry per grant. For the main window, "plugin:window|inner_size" is
      // reached through the default set and through its own reference, so its list ends with two
      // equal entries.
      out.allowed_commands["plugin:" + plugin + "|" + command].push_back(entry());
    }
    for (const std::string& command : permission.denied_commands) {
      out.denied_commands["plugin:" + plugin + "|" + command].push_back(entry());
    }
    if (has_scope) {
      // Scopes from several permissions of one plugin add up in the same record.
      ResolvedScope& scope = out.global_scopes[plugin];
      if (permission.allowed_scope) scope.allowed.insert(scope.allowed.end(), permission.allowed_scope->begin(), permission.allowed_scope->end());
      if (permission.denied_scope) scope.denied.insert(scope.denied.end(), permission.denied_scope->begin(), permission.denied_scope->end());
    }
  }
};

// One matching pattern in one entry is enough, so repeated entries do not change the answer. An
// empty list gives false.
bool any_window_matches(const std::vector<ResolvedCommand>& entries, std::string_view label) {
  for (const ResolvedCommand& entry : entries) {
    for (const GlobPattern& window : entry.windows) {
      if (window.matches(label)) return true;
    }
  }
  return false;
}

bool any_url_matches(const std::vector<ScopeValue>& values, std::string_view url) {
  for (const ScopeValue& value : values) {
    auto it = value.find("url");
    // Entries without a "url" string are skipped. The type test must come before get, which throws
    // for a JSON value of another type.
    if (it != value.end() && it->is_string() && GlobPattern(it->get<std::string>()).matches(url)) return true;
  }
  return false;
}

// Every command key granted to window "main", once per grant, in byte order: the three window
// queries granted both by the window's default set and on their own appear twice.
constexpr std::string_view kMainWindowGrantedKeys[] = {
    "plugin:app|bundle_type", "plugin:app|identifier", "plugin:app|name", "plugin:app|register_listener",
    "plugin:app|remove_listener", "plugin:app|supports_multiple_windows", "plugin:app|toolkit_version",
    "plugin:app|version",
    "plugin:deep-link|get_current",
    "plugin:event|emit", "plugin:event|emit_to", "plugin:event|listen", "plugin:event|unlisten",
    "plugin:image|from_bytes", "plugin:image|from_path", "plugin:image|new", "plugin:image|rgba", "plugin:image|size",
    "plugin:menu|append", "plugin:menu|create_default", "plugin:menu|get", "plugin:menu|insert",
    "plugin:menu|is_checked", "plugin:menu|is_enabled", "plugin:menu|items", "plugin:menu|new", "plugin:menu|popup",
    "plugin:menu|prepend", "plugin:menu|remove", "plugin:menu|remove_at", "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu", "plugin:menu|set_as_help_menu_for_nsapp", "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:menu|set_checked", "plugin:menu|set_enabled",
    "plugin:menu|set_icon", "plugin:menu|set_text", "plugin:menu|text",
    "plugin:notification|batch", "plugin:notification|cancel", "plugin:notification|check_permissions",
    "plugin:notification|create_channel", "plugin:notification|delete_channel", "plugin:notification|get_active",
    "plugin:notification|get_pending", "plugin:notification|is_permission_granted",
    "plugin:notification|list_channels", "plugin:notification|notify", "plugin:notification|permission_state",
    "plugin:notification|register_action_types", "plugin:notification|register_listener",
    "plugin:notification|remove_active", "plugin:notification|remove_listener",
    "plugin:notification|request_permission", "plugin:notification|show",
    "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
    "plugin:path|basename", "plugin:path|dirname", "plugin:path|extname", "plugin:path|is_absolute",
    "plugin:path|join", "plugin:path|normalize", "plugin:path|resolve", "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:tray|get_by_id", "plugin:tray|new", "plugin:tray|remove_by_id", "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template", "plugin:tray|set_icon_with_as_template", "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click", "plugin:tray|set_temp_dir_path", "plugin:tray|set_title",
    "plugin:tray|set_tooltip", "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews", "plugin:webview|internal_toggle_devtools", "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|activity_name", "plugin:window|available_monitors", "plugin:window|current_monitor",
    "plugin:window|cursor_position", "plugin:window|get_all_windows", "plugin:window|inner_position",
    "plugin:window|inner_size", "plugin:window|inner_size", "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top", "plugin:window|is_closable", "plugin:window|is_decorated",
    "plugin:window|is_enabled", "plugin:window|is_focused", "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable", "plugin:window|is_maximized", "plugin:window|is_minimizable",
    "plugin:window|is_minimized", "plugin:window|is_resizable", "plugin:window|is_visible",
    "plugin:window|monitor_from_point", "plugin:window|outer_position", "plugin:window|outer_position",
    "plugin:window|outer_size", "plugin:window|primary_monitor", "plugin:window|request_user_attention",
    "plugin:window|scale_factor", "plugin:window|scale_factor", "plugin:window|scene_identifier",
    "plugin:window|set_always_on_top", "plugin:window|set_badge_count", "plugin:window|set_focus",
    "plugin:window|set_min_size", "plugin:window|set_position", "plugin:window|set_size", "plugin:window|show",
    "plugin:window|theme", "plugin:window|title", "plugin:window|unminimize",
};

}  // namespace

const Grants& main_window_grants() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const Grants grants{
      .windows = {"main"},
      .permissions = {"core:default", "deep-link:default", "notification:default", "opener:default",
                      "core:window:allow-scale-factor", "core:window:allow-inner-size",
                      "core:window:allow-outer-position", "core:window:allow-set-size",
                      "core:window:allow-set-position", "core:window:allow-set-min-size",
                      "core:window:allow-set-always-on-top", "core:window:allow-show",
                      "core:window:allow-unminimize", "core:window:allow-set-focus",
                      "core:window:allow-request-user-attention", "core:window:allow-set-badge-count"},
  };
  return grants;
}

ResolvedPermissions resolve_grants(const PermissionManifests& manifests, const Grants& grants) {
  Resolver resolver{manifests, grants, {}};
  for (const std::string& reference : grants.permissions) resolver.grant_reference(reference);
  // A member of a local object is not moved implicitly on return; without std::move the tables
  // would be copied.
  return std::move(resolver.out);
}

// Pushing once per listed key gives "plugin:window|scale_factor" two entries, just as resolving
// the grants does, and the tables compare entry by entry. A change to the main window's grants, or
// to a default set they use, therefore needs the same change in the key list.
ResolvedPermissions compiled_main_window_permissions() {
  ResolvedPermissions tables;
  for (std::string_view key : kMainWindowGrantedKeys) {
    tables.allowed_commands[std::string(key)].push_back(
        ResolvedCommand{.context = ExecutionContext::Local, .windows = {GlobPattern("main")}, .webviews = {}, .scope_id = {}});
  }
  tables.global_scopes["opener"].allowed = opener_default_url_scope();
  return tables;
}

// Takes both arguments by value and moves them in. Decisions read resolved_ alone, so the
// manifests have no influence on an answer.
CommandAuthority::CommandAuthority(PermissionManifests manifests, ResolvedPermissions resolved)
    : manifests_(std::move(manifests)), resolved_(std::move(resolved)) {}

bool CommandAuthority::allows(std::string_view command_key, std::string_view window_label, bool local_page) const {
  // Every grant is for local pages only, so a page from any other address gets nothing.
  if (!local_page) return false;
  // A matching denial wins over any number of allowances, so it is looked up first. The table
  // compares with std::less<>, which lets find take the string_view without building a
  // std::string.
  if (auto denied = resolved_.denied_commands.find(command_key);
      denied != resolved_.denied_commands.end() && any_window_matches(denied->second, window_label)) {
    return false;
  }
  auto allowed = resolved_.allowed_commands.find(command_key);
  return allowed != resolved_.allowed_commands.end() && any_window_matches(allowed->second, window_label);
}

bool CommandAuthority::opener_allows_url(std::string_view url) const {
  auto scope = resolved_.global_scopes.find(std::string_view("opener"));
  if (scope == resolved_.global_scopes.end()) return false;
  return !any_url_matches(scope->second.denied, url) && any_url_matches(scope->second.allowed, url);
}

}  // namespace tolmur::config
