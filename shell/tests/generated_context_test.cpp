/*
 * Pins the fixed data the shell is built with: the page's security policy, the application
 * configuration, the package facts, the window icon and the semantic-version parser. Tests that
 * only read share one context built from an empty file table, while the embedded-file test builds
 * its own around a one-entry table. The policy text is repeated here, so a change to it must be
 * made in both places, and this copy is then compared with the font links of the web pages on
 * disk.
 */
#include "config/generated_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace tolmur::config {
namespace {

// The pieces join with nothing between them, so each one but the last ends in a space; the
// comparison below is exact.
constexpr std::string_view kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
    "connect-src 'self' ipc: http://bridge.localhost https: wss:; "
    "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; "
    "font-src 'self' data: https://fonts.gstatic.com; img-src 'self' data: blob: https:; "
    "media-src 'self' data: blob: https:; worker-src 'self' blob:; frame-src https:; "
    "object-src 'none'; base-uri 'none'";

const GeneratedContext& context() {
  // Built on the first call and shared as const, so no test can change what another reads.
  static const GeneratedContext built = generated_context(EmbeddedFileTable{});
  return built;
}

// The sources of one directive of the policy, after its fixed ones.
std::string last_source_of(std::string_view policy, std::string_view directive) {
  // The match keeps iterators into the searched string, so that string has to be a named copy that
  // is still alive when the capture is read.
  std::string text(policy);
  std::smatch match;
  // The greedy middle part cannot cross a semicolon, so the capture is the last source of this
  // directive: for font-src it passes over 'self' and data: and leaves the font host.
  std::regex pattern("(^|; )" + std::string(directive) + " [^;]* (https://[^ ;]+)(;|$)");
  return std::regex_search(text, match, pattern) ? match[2].str() : "";
}

TEST(GeneratedContext, PolicyIsTheOneLiteralText) {
  EXPECT_EQ(context().configuration.security_policy, kPolicy);
  EXPECT_EQ(content_security_policy(), kPolicy);
  EXPECT_TRUE(kPolicy.starts_with("default-src 'self'"));
  EXPECT_TRUE(kPolicy.ends_with("frame-src https:; object-src 'none'; base-uri 'none'"));
}

// The page's web-font links must be what the policy admits: the style sheet from style-src's host,
// the font files (the preconnected origin) from font-src's host.
TEST(GeneratedContext, PolicyFontHostsMatchThePageLinks) {
  const std::filesystem::path web = std::filesystem::path(TOLMUR_TEST_DATA) / ".." / ".." / ".." / "web";
  int pages = 0;
  for (const auto& page : {web / "index.html", web / "dist" / "index.html"}) {
    // Either page may be absent; the count checked at the end keeps the test from passing without
    // having read one.
    if (!std::filesystem::exists(page)) continue;
    ++pages;
    std::ifstream file(page);
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> link_origins, style_origins;
    std::regex link("<link\\b[^>]*>");
    std::regex href("href=\"(https://[^/\"]+)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
      std::string tag = it->str();
      std::smatch origin;
      // Links without an absolute https address, such as relative ones, name no outside host and
      // are skipped.
      if (!std::regex_search(tag, origin, href)) continue;
      link_origins.insert(origin[1].str());
      if (tag.find("rel=\"stylesheet\"") != std::string::npos) style_origins.insert(origin[1].str());
    }
    const std::string style_host = last_source_of(kPolicy, "style-src");
    const std::string font_host = last_source_of(kPolicy, "font-src");
    EXPECT_EQ(style_origins, std::set<std::string>{style_host}) << page;
    EXPECT_EQ(link_origins, (std::set<std::string>{style_host, font_host})) << page;
  }
  EXPECT_GT(pages, 0) << "no index.html under " << web;
}

TEST(GeneratedContext, ConfigurationValues) {
  const AppConfiguration& c = context().configuration;
  EXPECT_EQ(c.product_name, "tolmur");
  EXPECT_EQ(c.version, "0.3.20");
  EXPECT_EQ(c.identifier, "com.tolmur.desktop");
  EXPECT_EQ(c.dev_url.href(), "http://localhost:5173/");
  EXPECT_EQ(c.frontend_dir, "../../web/dist");
  EXPECT_EQ(c.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                      "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}));
  // Exactly one deep-link scheme, for desktops only.
  ASSERT_EQ(c.plugins.size(), 1u);
  EXPECT_EQ(c.plugins.at("deep-link"), nlohmann::json::parse(R"({"desktop":{"schemes":["tolmur"]}})"));
}

TEST(GeneratedContext, PackageInfo) {
  const PackageInfo& p = context().package_info;
  EXPECT_EQ(p.name, "tolmur");
  EXPECT_EQ(p.version, (SemanticVersion{0, 3, 20, "", ""}));
  EXPECT_EQ(p.version_text(), "0.3.20");
  EXPECT_EQ(p.authors, "");
  EXPECT_EQ(p.description, "");
  EXPECT_EQ(p.source_package_name, "tolmur-desktop");
}

TEST(GeneratedContext, KeepsTheEmbeddedFilesAsHandedIn) {
  const EmbeddedFile files[] = {{"index.html", "text/html", "x"}};
  GeneratedContext built = generated_context(EmbeddedFileTable{files});
  // The same address, not just equal content: the table points at the caller's array, which
  // therefore has to outlive the context.
  EXPECT_EQ(built.embedded_files.files.data(), files);
  EXPECT_EQ(built.embedded_files.files.size(), 1u);
}

TEST(GeneratedContext, DefaultWindowIconIsAlwaysThere) {
  const std::optional<RgbaImage>& icon = context().default_window_icon;
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 128u);
  EXPECT_EQ(icon->height, 128u);
  EXPECT_EQ(icon->rgba.size(), 128u * 128u * 4u);
  // The corners are cut round (transparent), the middle of the mark is opaque.
  EXPECT_EQ(icon->rgba[3], 0);
  // Row 64, column 64: (64 * 128 + 64) * 4 + 3 = 33027 is the alpha byte of that pixel.
  EXPECT_EQ(icon->rgba[(64 * 128 + 64) * 4 + 3], 255);
}

TEST(SemanticVersion, ParsesVersionsAndRefusesTheRest) {
  EXPECT_EQ(parse_semantic_version("1.22.333-rc.1+build.5"), (SemanticVersion{1, 22, 333, "rc.1", "build.5"}));
  EXPECT_EQ(parse_semantic_version("0.0.0-0a.x-y"), (SemanticVersion{0, 0, 0, "0a.x-y", ""}));
  EXPECT_EQ(parse_semantic_version("1.0.0+001"), (SemanticVersion{1, 0, 0, "", "001"}));
  // A leading zero is refused in a version number and in a numeric pre-release part (01), while 0a
  // and the build part 001 pass above. The last entry does not fit 64 bits and must still raise
  // invalid_argument, not out_of_range.
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.-3", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.3-a..b",
                          "1.2.3-é", "a.b.c", "1.2.3 ", "99999999999999999999.0.0"}) {
    EXPECT_THROW(parse_semantic_version(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace tolmur::config
