/*
 * Checks how a link is recognised at program start: first the schemes are read from the
 * configuration, then the command line is matched against them. Both steps answer with an empty
 * optional when there is nothing usable.
 */
#include "main/deep_link_schemes.h"

#include <gtest/gtest.h>

namespace tolmur {
namespace {

using nlohmann::json;

TEST(DeepLinkSchemes, ReadsTheDesktopSchemesOfTheConfiguration) {
  EXPECT_EQ(configured_deep_link_schemes(json{{"desktop", {{"schemes", {"tolmur"}}}}}),
            (std::vector<std::string>{"tolmur"}));
  // Schemes come out in lower case, the form in which the URL parser gives a link's scheme, so the
  // two can be compared directly.
  EXPECT_EQ(configured_deep_link_schemes(json{{"desktop", {{"schemes", {"Tolmur", "x-b"}}}}}),
            (std::vector<std::string>{"tolmur", "x-b"}));
  // Breaks each level in turn, down to a plain string in place of the list and a number inside it.
  // The result is no value, not an empty list.
  for (const auto& config : {json(nullptr), json::object(), json{{"desktop", nullptr}}, json{{"desktop", json::object()}},
                             json{{"desktop", {{"schemes", "tolmur"}}}}, json{{"desktop", {{"schemes", {1}}}}}}) {
    EXPECT_FALSE(configured_deep_link_schemes(config).has_value()) << config.dump();
  }
}

TEST(DeepLinkSchemes, AStartWithTheProgramAndOneLinkCarriesIt) {
  const std::vector<std::string> schemes{"tolmur"};
  const auto links = start_deep_links({"/usr/bin/tolmur", "tolmur://auth/callback?x=1"}, schemes);
  ASSERT_TRUE(links.has_value());
  ASSERT_EQ(links->size(), 1u);
  EXPECT_EQ((*links)[0].href(), "tolmur://auth/callback?x=1");
  // The parser lower-cases the scheme.
  EXPECT_TRUE(start_deep_links({"tolmur", "TOLMUR://X/Y"}, schemes).has_value());
}

TEST(DeepLinkSchemes, AnyOtherCommandLineCarriesNoLink) {
  const std::vector<std::string> schemes{"tolmur"};
  // A link counts only as the sole argument after the program name. "tolmurx" shows that the
  // scheme must match in full, not just at its start.
  for (const auto& argv : std::vector<std::vector<std::string>>{
           {"tolmur"}, {}, {"tolmur", "tolmur://a/b", "more"}, {"tolmur", "https://a/b"}, {"tolmur", "not a url"},
           {"tolmur", "tolmurx://a"}}) {
    EXPECT_FALSE(start_deep_links(argv, schemes).has_value()) << testing::PrintToString(argv);
  }
}

}  // namespace
}  // namespace tolmur
