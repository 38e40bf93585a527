/*
 * Builds the permission manifests: for each plugin, an allow and a deny permission per command,
 * plus a default set naming permissions that are granted together. A static table holds commands
 * and sets in hyphenated form; build_manifest turns each row into a manifest, and
 * build_permission_manifests gathers them by key. Two further functions supply the opener's URL
 * patterns and the plugin name behind a manifest key. References inside the sets are copied as
 * text and not checked here.
 */
#include "config/permission_manifests.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tolmur::config {
namespace {

// The commands of one manifest in identifier form ("set-size"), and the members of its default set.
struct ManifestSource {
  // The views point into string literals, which last as long as the program. The key is used
  // unchanged in references such as "core:window:allow-show".
  std::string_view key;
  // Listing a command makes its permissions available but does not grant it.
  std::vector<std::string_view> commands;
  // A member without a colon names a permission of the same manifest, prefix included; one with a
  // colon is a full reference, as in the set of "core". A misspelt member goes unnoticed while the
  // manifests are built and throws only when a grant expands the set.
  std::vector<std::string_view> default_set;
};

// The app command that reports the version of the web-view toolkit the shell runs on.
constexpr std::string_view kToolkitVersion = "toolkit-version";

// Built on first use and shared by later calls. A new command goes into the second column; naming
// its "allow-" permission in the third also grants it through the default set. "set-size" of
// "core:window" is listed but not in the set, which is why the main window asks for it separately.
// The main window's tables are a compiled list, so a changed default set that it uses must be
// matched there too.
const std::vector<ManifestSource>& manifest_sources() {
  static const std::vector<ManifestSource> sources = {
      {"core",
       {},
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default", "core:app:default",
        "core:image:default", "core:resources:default", "core:menu:default", "core:tray:default"}},
      {"core:app",
       {"app-hide", "app-show", "bundle-type", "default-window-icon", "exit", "fetch-data-store-identifiers",
        "identifier", "name", "register-listener", "remove-data-store", "remove-listener", "set-app-theme",
        "set-dock-visibility", "supports-multiple-windows", kToolkitVersion, "version"},
       {"allow-version", "allow-name", "allow-toolkit-version", "allow-identifier", "allow-bundle-type",
        "allow-register-listener", "allow-remove-listener", "allow-supports-multiple-windows"}},
      {"core:event", {"emit", "emit-to", "listen", "unlisten"}, {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
      {"core:image",
       {"from-bytes", "from-path", "new", "rgba", "size"},
       {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
      {"core:menu",
       {"append", "create-default", "get", "insert", "is-checked", "is-enabled", "items", "new", "popup", "prepend",
        "remove", "remove-at", "set-accelerator", "set-as-app-menu", "set-as-help-menu-for-nsapp",
        "set-as-window-menu", "set-as-windows-menu-for-nsapp", "set-checked", "set-enabled", "set-icon", "set-text",
        "text"},
       {"allow-new", "allow-append", "allow-prepend", "allow-insert", "allow-remove", "allow-remove-at",
        "allow-items", "allow-get", "allow-popup", "allow-create-default", "allow-set-as-app-menu",
        "allow-set-as-window-menu", "allow-text", "allow-set-text", "allow-is-enabled", "allow-set-enabled",
        "allow-set-accelerator", "allow-set-as-windows-menu-for-nsapp", "allow-set-as-help-menu-for-nsapp",
        "allow-is-checked", "allow-set-checked", "allow-set-icon"}},
      {"core:path",
       {"basename", "dirname", "extname", "is-absolute", "join", "normalize", "resolve", "resolve-directory"},
       {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join", "allow-dirname",
        "allow-extname", "allow-basename", "allow-is-absolute"}},
      {"core:resources", {"close"}, {"allow-close"}},
      {"core:tray",
       {"get-by-id", "new", "remove-by-id", "set-icon", "set-icon-as-template", "set-icon-with-as-template",
        "set-menu", "set-show-menu-on-left-click", "set-temp-dir-path", "set-title", "set-tooltip", "set-visible"},
       {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
        "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
        "allow-set-icon-as-template", "allow-set-icon-with-as-template", "allow-set-show-menu-on-left-click"}},
      {"core:webview",
       {"clear-all-browsing-data", "create-webview", "create-webview-window", "get-all-webviews",
        "internal-toggle-devtools", "print", "reparent", "set-webview-auto-resize", "set-webview-background-color",
        "set-webview-focus", "set-webview-position", "set-webview-size", "set-webview-zoom", "webview-close",
        "webview-hide", "webview-position", "webview-show", "webview-size"},
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size", "allow-internal-toggle-devtools"}},
      {"core:window",
       {"activity-name", "available-monitors", "center", "close", "create", "current-monitor", "cursor-position",
        "destroy", "get-all-windows", "hide", "inner-position", "inner-size", "internal-toggle-maximize",
        "is-always-on-top", "is-closable", "is-decorated", "is-enabled", "is-focused", "is-fullscreen",
        "is-maximizable", "is-maximized", "is-minimizable", "is-minimized", "is-resizable", "is-visible", "maximize",
        "minimize", "monitor-from-point", "outer-position", "outer-size", "primary-monitor",
        "request-user-attention", "scale-factor", "scene-identifier", "set-always-on-bottom", "set-always-on-top",
        "set-background-color", "set-badge-count", "set-badge-label", "set-closable", "set-content-protected",
        "set-cursor-grab", "set-cursor-icon", "set-cursor-position", "set-cursor-visible", "set-decorations",
        "set-effects", "set-enabled", "set-focus", "set-focusable", "set-fullscreen", "set-fullscreen-on-monitor",
        "set-icon", "set-ignore-cursor-events", "set-max-size", "set-maximizable", "set-min-size",
        "set-minimizable", "set-overlay-icon", "set-position", "set-progress-bar", "set-resizable", "set-shadow",
        "set-simple-fullscreen", "set-size", "set-size-constraints", "set-skip-taskbar", "set-theme", "set-title",
        "set-title-bar-style", "set-visible-on-all-workspaces", "show", "start-dragging", "start-resize-dragging",
        "theme", "title", "toggle-maximize", "unmaximize", "unminimize"},
       {"allow-get-all-windows", "allow-scale-factor", "allow-inner-position", "allow-outer-position",
        "allow-inner-size", "allow-outer-size", "allow-is-fullscreen", "allow-is-minimized", "allow-is-maximized",
        "allow-is-focused", "allow-is-decorated", "allow-is-resizable", "allow-is-maximizable",
        "allow-is-minimizable", "allow-is-closable", "allow-is-visible", "allow-is-enabled", "allow-title",
        "allow-current-monitor", "allow-primary-monitor", "allow-monitor-from-point", "allow-available-monitors",
        "allow-cursor-position", "allow-theme", "allow-is-always-on-top", "allow-activity-name",
        "allow-scene-identifier", "allow-internal-toggle-maximize"}},
      {"deep-link", {"get-current", "is-registered", "register", "unregister"}, {"allow-get-current"}},
      {"notification",
       {"batch", "cancel", "check-permissions", "create-channel", "delete-channel", "get-active", "get-pending",
        "is-permission-granted", "list-channels", "notify", "permission-state", "register-action-types",
        "register-listener", "remove-active", "remove-listener", "request-permission", "show"},
       {"allow-is-permission-granted", "allow-request-permission", "allow-notify", "allow-register-action-types",
        "allow-register-listener", "allow-remove-listener", "allow-cancel", "allow-get-pending",
        "allow-remove-active", "allow-get-active", "allow-check-permissions", "allow-show", "allow-batch",
        "allow-list-channels", "allow-delete-channel", "allow-create-channel", "allow-permission-state"}},
      {"opener",
       {"open-path", "open-url", "reveal-item-in-dir"},
       {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"}},
      {"window-state",
       {"filename", "restore-state", "save-window-state"},
       {"allow-filename", "allow-restore-state", "allow-save-window-state"}},
  };
  return sources;
}

// Identifiers use hyphens and command keys use underscores: "set-min-size" becomes "set_min_size",
// while "show" stays as it is.
std::string command_of(std::string_view identifier_form) {
  std::string command(identifier_form);
  std::replace(command.begin(), command.end(), '-', '_');
  return command;
}

// A permission with a scope and no commands. Resolving it adds the URL patterns to the opener's
// plugin-wide scope, while "allow-open-url" grants the command itself, so the opener's default set
// names both.
Permission default_urls() {
  Permission permission;
  permission.identifier = "allow-default-urls";
  permission.allowed_scope = opener_default_url_scope();
  return permission;
}

// "allow-<command>" or "deny-<command>", for the command's identifier form.
Permission command_permission(std::string_view command, bool allow) {
  Permission permission;
  // The identifier keeps its hyphens and only the stored command is converted: "allow-open-url"
  // holds "open_url".
  permission.identifier = (allow ? "allow-" : "deny-") + std::string(command);
  (allow ? permission.allowed_commands : permission.denied_commands).push_back(command_of(command));
  return permission;
}

PluginManifest build_manifest(const ManifestSource& source) {
  PluginManifest manifest;
  // Every manifest gets a default set, so a reference ending in ":default" finds one for each key
  // in the table.
  manifest.default_set = PermissionSet{.identifier = "default", .description = "", .permissions = {}};
  for (std::string_view member : source.default_set) manifest.default_set->permissions.emplace_back(member);

  // In identifier order: every "allow-" before every "deny-".
  for (bool allow : {true, false}) {
    for (std::string_view command : source.commands) {
      Permission permission = command_permission(command, allow);
      manifest.permissions.emplace(permission.identifier, std::move(permission));
    }
    // This permission stands for no command, so the loop above does not make it. Adding it in the
    // allow pass keeps it ahead of the "deny-" entries. Without it, granting "opener:default"
    // would throw, because the set names it.
    if (allow && source.key == "opener") manifest.permissions.emplace("allow-default-urls", default_urls());
  }
  return manifest;
}

}  // namespace

PermissionManifests build_permission_manifests() {
  PermissionManifests manifests;
  // Each call builds the manifests afresh; only the source table is shared. A manifest is filed
  // under its full key, "core:" included, since references use that form.
  for (const ManifestSource& source : manifest_sources()) manifests.emplace(source.key, build_manifest(source));
  return manifests;
}

// Feeds both the "allow-default-urls" permission and the compiled main window tables. Scopes
// compare element by element, so the order of the patterns counts as well as their text.
std::vector<ScopeValue> opener_default_url_scope() {
  std::vector<ScopeValue> scope;
  for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    ScopeValue value = ScopeValue::object();
    value["url"] = pattern;
    scope.push_back(std::move(value));
  }
  return scope;
}

// "core:window" gives "window", the name used in command keys such as "plugin:window|show". Plain
// "core" has no colon and "deep-link" has no such prefix, so both come back unchanged.
std::string plugin_name_of(const std::string& manifest_key) {
  constexpr std::string_view core = "core:";
  if (manifest_key.starts_with(core)) return manifest_key.substr(core.size());
  return manifest_key;
}

}  // namespace tolmur::config
