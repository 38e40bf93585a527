/*
 * Checks permission data at three stages: the manifests, the tables that resolve_grants derives
 * from them for the main window, and the answers a CommandAuthority gives to lookups. The compiled
 * tables are compared with a fresh resolution, so a change to the manifests or grants that alters
 * the result fails here until both agree. The authority tests share one instance made from the
 * same two sources, while the manifest and resolution tests call the builders themselves. Exact
 * counts back up the loops, which would otherwise pass on an empty table.
 */
#include "config/command_authority.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tolmur::config {
namespace {

// Built on the first call and reused by later ones; the const reference keeps one test from
// changing what another sees.
const CommandAuthority& authority() {
  static const CommandAuthority built(build_permission_manifests(), compiled_main_window_permissions());
  return built;
}

// Sums entries rather than keys, since a command may hold several entries: 121 keys, three of them
// with two entries, give 124.
std::size_t entry_count(const CommandTable& table) {
  return std::accumulate(table.begin(), table.end(), std::size_t{0},
                         [](std::size_t n, const auto& key) { return n + key.second.size(); });
}

TEST(PermissionManifests, FourteenManifestsOf385Permissions) {
  PermissionManifests manifests = build_permission_manifests();
  std::vector<std::string> keys;
  std::size_t permissions = 0;
  for (const auto& [key, manifest] : manifests) {
    keys.push_back(key);
    permissions += manifest.permissions.size();
    // Must be an ASSERT, because the next lines dereference the optional default set.
    ASSERT_TRUE(manifest.default_set) << key;
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
  }
  // The vector comparison also pins the iteration order, which has to be ascending by key.
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu", "core:path",
                                            "core:resources", "core:tray", "core:webview", "core:window", "deep-link",
                                            "notification", "opener", "window-state"}));
  EXPECT_EQ(permissions, 385u);

  // The total of 385 can't tell which manifest changed; these sizes, which add up to it, can. A
  // missing key makes at() throw, which also fails the test.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"core", 0},         {"core:app", 32},     {"core:event", 8},      {"core:image", 10}, {"core:menu", 44},
      {"core:path", 16},   {"core:resources", 2}, {"core:tray", 24},     {"core:webview", 36},
      {"core:window", 158}, {"deep-link", 8},     {"notification", 34},  {"opener", 7},     {"window-state", 6}};
  for (const auto& [key, size] : sizes) EXPECT_EQ(manifests.at(key).permissions.size(), size) << key;
}

TEST(PermissionManifests, EveryIdentifierNamesItsCommand) {
  for (const auto& [key, manifest] : build_permission_manifests()) {
    for (const auto& [id, permission] : manifest.permissions) {
      EXPECT_EQ(permission.identifier, id);
      // This permission carries a URL scope and no command, so the naming rule can't hold for it;
      // DefaultUrlsIsTheOnlyScopeAndAllowsNoCommand covers it.
      if (id == "allow-default-urls") continue;
      const bool allow = id.starts_with("allow-");
      // Cuts "allow-" (6 characters) or else "deny-" (5): "deny-set-title" becomes "set-title",
      // then "set_title" after the replacement. An identifier without "allow-" is taken as a
      // denial.
      std::string command = id.substr(allow ? 6 : 5);
      std::replace(command.begin(), command.end(), '-', '_');
      // The prefix selects which list must hold exactly that one command; the next check requires
      // the opposite list to be empty.
      EXPECT_EQ(allow ? permission.allowed_commands : permission.denied_commands, std::vector<std::string>{command}) << key << ":" << id;
      EXPECT_TRUE((allow ? permission.denied_commands : permission.allowed_commands).empty()) << key << ":" << id;
      EXPECT_FALSE(permission.allowed_scope || permission.denied_scope) << key << ":" << id;
    }
    // Default sets hold only "allow-" permissions of the manifest, or other manifests' default sets.
    for (const std::string& member : manifest.default_set->permissions) {
      // "core" has no permissions of its own, so its default set can only refer to other sets, in
      // the form "core:app:default".
      if (key == "core") {
        EXPECT_TRUE(member.starts_with("core:") && member.ends_with(":default")) << member;
      } else {
        EXPECT_TRUE(member.starts_with("allow-") && manifest.permissions.contains(member)) << key << ":" << member;
      }
    }
  }
}

TEST(PermissionManifests, DefaultUrlsIsTheOnlyScopeAndAllowsNoCommand) {
  const PermissionManifests manifests = build_permission_manifests();
  const Permission& urls = manifests.at("opener").permissions.at("allow-default-urls");
  EXPECT_TRUE(urls.allowed_commands.empty());
  EXPECT_TRUE(urls.denied_commands.empty());
  ASSERT_TRUE(urls.allowed_scope);
  // Compared as JSON arrays, so the order of the four patterns counts as well as their text.
  EXPECT_EQ(nlohmann::json(*urls.allowed_scope),
            nlohmann::json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
  EXPECT_FALSE(urls.denied_scope);
}

TEST(ResolvedPermissions, GrantsOfMainGiveExactlyTheCompiledTables) {
  ResolvedPermissions resolved = resolve_grants(build_permission_manifests(), main_window_grants());
  ResolvedPermissions compiled = compiled_main_window_permissions();
  // The central check: resolving the grants afresh must reproduce the compiled tables in full. The
  // figures below then pin what both contain.
  EXPECT_EQ(resolved, compiled);

  EXPECT_EQ(compiled.allowed_commands.size(), 121u);
  EXPECT_EQ(entry_count(compiled.allowed_commands), 124u);
  EXPECT_TRUE(compiled.denied_commands.empty());
  EXPECT_TRUE(compiled.command_scopes.empty());
  // Stops the test before begin() is dereferenced on an empty map.
  ASSERT_EQ(compiled.global_scopes.size(), 1u);
  EXPECT_EQ(compiled.global_scopes.begin()->first, "opener");
  EXPECT_EQ(compiled.global_scopes.begin()->second.allowed, opener_default_url_scope());

  for (const auto& [key, entries] : compiled.allowed_commands) {
    // These three commands keep two equal entries each instead of having them merged, which
    // accounts for 124 entries under 121 keys.
    const bool doubled = key == "plugin:window|inner_size" || key == "plugin:window|outer_position" ||
                         key == "plugin:window|scale_factor";
    EXPECT_EQ(entries.size(), doubled ? 2u : 1u) << key;
    for (const ResolvedCommand& entry : entries) {
      EXPECT_EQ(entry, (ResolvedCommand{ExecutionContext::Local, {GlobPattern("main")}, {}, std::nullopt})) << key;
    }
  }
}

TEST(ResolvedPermissions, KeysPerPlugin) {
  std::map<std::string, std::size_t> per_plugin;
  for (const auto& [key, entries] : compiled_main_window_permissions().allowed_commands) {
    // Skips the 7 characters of "plugin:" and stops at the bar: in "plugin:window|inner_size" the
    // bar is at 13, so 13 - 7 = 6 characters give "window". The expected counts add up to the 121
    // keys.
    per_plugin[key.substr(7, key.find('|') - 7)]++;
  }
  EXPECT_EQ(per_plugin, (std::map<std::string, std::size_t>{
                            {"app", 8}, {"deep-link", 1}, {"event", 4}, {"image", 5}, {"menu", 22}, {"notification", 17},
                            {"opener", 2}, {"path", 8}, {"resources", 1}, {"tray", 12}, {"webview", 4}, {"window", 37}}));
}

TEST(ResolvedPermissions, UnknownReferencesAreBuildDefects) {
  PermissionManifests manifests = build_permission_manifests();
  // Three ways to miss: an unknown permission in a known manifest, an unknown manifest, and a
  // permission name with no manifest before it. Each must throw rather than be skipped, or a
  // misspelt grant would go unnoticed.
  for (const char* reference : {"core:window:allow-fly", "nothing:default", "allow-show"}) {
    EXPECT_THROW(resolve_grants(manifests, Grants{{"main"}, {reference}}), std::invalid_argument) << reference;
  }
}

TEST(CommandAuthority, Lookups) {
  const CommandAuthority& a = authority();
  EXPECT_FALSE(a.allows("plugin:window|set_title", "main", true));
  EXPECT_TRUE(a.allows("plugin:window|set_size", "main", true));
  EXPECT_TRUE(a.allows("plugin:window|inner_size", "main", true));
  EXPECT_TRUE(a.allows("plugin:app|version", "main", true));
  // Mixes commands of known plugins with a name lacking the plugin prefix, an unknown plugin and
  // an empty string. All give a plain false, with no exception for unknown names.
  for (const char* refused : {"plugin:deep-link|register", "plugin:opener|open_path", "plugin:app|exit",
                              "plugin:window|close", "plugin:window|hide", "plugin:webview|create_webview",
                              "plugin:window|set_theme", "secret_get", "plugin:nothing|at_all", ""}) {
    EXPECT_FALSE(a.allows(refused, "main", true)) << refused;
  }
}

TEST(CommandAuthority, EveryWindowStateCommandIsRefused) {
  const PluginManifest& state = authority().manifests().at("window-state");
  std::size_t commands = 0;
  for (const auto& [id, permission] : state.permissions) {
    // Denying permissions have an empty allowed list and add nothing here, so the six permissions
    // yield three commands.
    for (const std::string& command : permission.allowed_commands) {
      ++commands;
      EXPECT_FALSE(authority().allows("plugin:window-state|" + command, "main", true)) << command;
    }
  }
  // Proves that the loop really tested something; with no commands it would pass without a single
  // lookup.
  EXPECT_EQ(commands, 3u);
}

TEST(CommandAuthority, OnlyLocalPagesOfWindowMain) {
  for (const auto& [key, entries] : authority().resolved().allowed_commands) {
    EXPECT_TRUE(authority().allows(key, "main", true)) << key;
    EXPECT_FALSE(authority().allows(key, "main", false)) << key;
    // The label has to match as a whole and in the same case: "main2" is too long, "mai" too short
    // and "Main" differs in one letter.
    for (const char* label : {"main2", "Main", "", "mai", "call"}) {
      EXPECT_FALSE(authority().allows(key, label, true)) << key << " " << label;
    }
  }
}

TEST(CommandAuthority, OpenerScope) {
  const CommandAuthority& a = authority();
  for (const char* allowed : {"https://example.com/a?b", "http://x", "mailto:a@b.c", "tel:+57 1", "https://"}) {
    EXPECT_TRUE(a.opener_allows_url(allowed)) << allowed;
  }
  // The text is matched as given, from its first character, so an upper-case scheme or a leading
  // space is enough to refuse it.
  for (const char* refused : {"file:///etc/passwd", "ftp://example.com/", "javascript:alert(1)", "HTTPS://x",
                              " https://x", "httpx://y", "", "tolmur://a/b"}) {
    EXPECT_FALSE(a.opener_allows_url(refused)) << refused;
  }
}

TEST(GlobPattern, Matches) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // Patterns cover the whole text; a star takes any run, even an empty one or one with slashes,
  // and a question mark takes one character. "*.x" against "a.y.x" needs the star to stretch past
  // the first dot, so a matcher that settles for the first candidate fails.
  const Case cases[] = {{"main", "main", true},    {"main", "main2", false}, {"main", "mai", false},
                        {"*", "", true},           {"m*n", "main", true},    {"m*n", "mainx", false},
                        {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYb", false}, {"?ain", "main", true},
                        {"https://*", "https://a/b/c", true}, {"*.x", "a.y.x", true}, {"", "", true}};
  for (const Case& c : cases) EXPECT_EQ(GlobPattern(c.pattern).matches(c.text), c.matches) << c.pattern << " ~ " << c.text;
}

}  // namespace
}  // namespace tolmur::config
