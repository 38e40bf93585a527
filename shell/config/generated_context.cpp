/*
 * Assembles the shell's built-in configuration: security policy, product settings, version, icon
 * and command permissions. generated_context builds the parts from fixed values and moves them
 * into one result. The built-in address and version go through strict parsers, so a malformed one
 * throws before a context exists, whereas an icon that does not decode merely leaves its field
 * empty.
 */
#include "config/generated_context.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "config/default_window_icon.h"

namespace tolmur::config {
namespace {

// Origins the page may reach beyond its own: the shell's command endpoint and the web-font service.
constexpr std::string_view kCommandEndpointOrigin = "http://bridge.localhost";
constexpr std::string_view kFontStyleOrigin = "https://fonts.googleapis.com";
constexpr std::string_view kFontFileOrigin = "https://fonts.gstatic.com";

std::string build_security_policy() {
  // A listed fetch directive replaces default-src instead of extending it, so each one that should
  // accept the page's own origin repeats 'self'; frame-src leaves it out. base-uri does not fall
  // back to default-src and needs its own entry. The text begins "default-src 'self'; script-src
  // 'self' 'wasm-unsafe-eval'; ".
  const std::pair<std::string_view, std::vector<std::string_view>> directives[] = {
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'wasm-unsafe-eval'"}},
      {"connect-src", {"'self'", "ipc:", kCommandEndpointOrigin, "https:", "wss:"}},
      {"style-src", {"'self'", "'unsafe-inline'", kFontStyleOrigin}},
      {"font-src", {"'self'", "data:", kFontFileOrigin}},
      {"img-src", {"'self'", "data:", "blob:", "https:"}},
      {"media-src", {"'self'", "data:", "blob:", "https:"}},
      {"worker-src", {"'self'", "blob:"}},
      {"frame-src", {"https:"}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'none'"}},
  };
  std::string policy;
  for (const auto& [name, sources] : directives) {
    if (!policy.empty()) policy += "; ";
    policy += name;
    for (std::string_view source : sources) (policy += ' ') += source;
  }
  return policy;
}

Url parse_built_in_url(std::string_view text) {
  std::optional<Url> url = parse_url(text);
  if (!url) throw std::invalid_argument("built-in address does not parse: " + std::string(text));
  return std::move(*url);
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view part) {
  return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
}

// Accepts plain digits that fit 64 bits. "0" passes, "01" fails for its leading zero, "3.4" fails
// on the dot, and 18446744073709551616 fails because from_chars reports an overflow. The whole
// text is needed only for the message.
std::uint64_t parse_version_number(std::string_view part, std::string_view whole) {
  std::uint64_t value = 0;
  bool leading_zero = part.size() > 1 && part.front() == '0';
  auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (!is_numeric(part) || leading_zero || error != std::errc() || end != part.data() + part.size()) {
    throw std::invalid_argument("not a semantic version: " + std::string(whole));
  }
  return value;
}

// Dot-separated identifiers of [0-9A-Za-z-]; in a pre-release, numeric ones have no leading zero.
void check_identifiers(std::string_view text, bool numeric_without_leading_zero, std::string_view whole) {
  std::size_t start = 0;
  // "rc.1" is checked as "rc" and then "1". After a trailing dot, start equals the size of the
  // text, so substr yields an empty part and the text is refused.
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    bool bad = part.empty();
    for (char c : part) bad = bad || !is_identifier_char(c);
    if (numeric_without_leading_zero && is_numeric(part) && part.size() > 1 && part.front() == '0') bad = true;
    if (bad) throw std::invalid_argument("not a semantic version: " + std::string(whole));
    if (dot == std::string_view::npos) return;
    start = dot + 1;
  }
}

}  // namespace

std::string_view content_security_policy() {
  // Built once, on the first call, and kept in a static so that the returned view stays valid.
  static const std::string policy = build_security_policy();
  return policy;
}

SemanticVersion parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  std::string_view rest = text;
  // Build data is cut off first since it may contain hyphens: in "1.2.3+a-b" the hyphen belongs to
  // the build, and splitting there first would make "b" a pre-release.
  if (std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
    check_identifiers(rest.substr(plus + 1), false, text);
    version.build = std::string(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
  }
  if (std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    check_identifiers(rest.substr(dash + 1), true, text);
    version.pre_release = std::string(rest.substr(dash + 1));
    rest = rest.substr(0, dash);
  }
  std::size_t first = rest.find('.');
  std::size_t second = first == std::string_view::npos ? first : rest.find('.', first + 1);
  if (second == std::string_view::npos) throw std::invalid_argument("not a semantic version: " + std::string(text));
  version.major = parse_version_number(rest.substr(0, first), text);
  version.minor = parse_version_number(rest.substr(first + 1, second - first - 1), text);
  version.patch = parse_version_number(rest.substr(second + 1), text);
  return version;
}

std::string PackageInfo::version_text() const {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  // Empty means absent, because the parser accepts no empty suffix. With "rc.1" and "b5", version
  // 1.2.3 reads "1.2.3-rc.1+b5".
  if (!version.pre_release.empty()) text += "-" + version.pre_release;
  if (!version.build.empty()) text += "+" + version.build;
  return text;
}

std::optional<RgbaImage> load_default_window_icon() {
  return decode_png(default_window_icon_png());
}

GeneratedContext generated_context(EmbeddedFileTable files) {
  // The version literal here appears again, in parsed form, in the package information below; both
  // have to change together.
  AppConfiguration configuration{
      .product_name = "tolmur",
      .version = "0.3.20",
      .identifier = "com.tolmur.desktop",
      .security_policy = std::string(content_security_policy()),
      .dev_url = parse_built_in_url("http://localhost:5173/"),
      .frontend_dir = "../../web/dist",
      .bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                       "icons/icon.ico"},
      .plugins = {},
  };
  // The nested braces form the object {"desktop": {"schemes": ["tolmur"]}}; json::array makes the
  // single scheme a list.
  configuration.plugins.emplace("deep-link", nlohmann::json{{"desktop", {{"schemes", nlohmann::json::array({"tolmur"})}}}});

  std::optional<RgbaImage> icon = load_default_window_icon();
  PackageInfo package{
      .name = "tolmur",
      .version = parse_semantic_version("0.3.20"),
      .authors = "",
      .description = "",
      .source_package_name = "tolmur-desktop",
  };
  CommandAuthority authority(build_permission_manifests(), compiled_main_window_permissions());
  return GeneratedContext{
      .configuration = std::move(configuration),
      .embedded_files = files,
      .default_window_icon = std::move(icon),
      .package_info = std::move(package),
      .command_authority = std::move(authority),
  };
}

}  // namespace tolmur::config
