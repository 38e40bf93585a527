// The web platform tests' URL parsing cases (tests/data/urltestdata.json).
#include <gtest/gtest.h>

#include "url/url.h"
#include "url_test_support.h"

namespace tolmur {
namespace {

TEST(UrlWebPlatformTests, EveryCasePasses) {
  const auto cases = test::load_url_cases("urltestdata.json");
  int checked = 0;
  for (const auto& c : cases) {
    if (!c.is_object()) continue;  // comments
    ++checked;
    const std::string input = c["input"];
    // operator[] on a const JSON object needs the key to exist, so each case must carry base, null
    // when there is none.
    SCOPED_TRACE("input: " + input + (c["base"].is_string() ? " base: " + c["base"].get<std::string>() : ""));
    std::optional<Url> base;
    if (c["base"].is_string()) {
      base = parse_url(c["base"].get<std::string>());
      // A base that doesn't parse ends the whole test, not just this case.
      ASSERT_TRUE(base.has_value());
    }
    const auto url = parse_url(input, base ? &*base : nullptr);
    if (c.value("failure", false)) {
      // The message is built only when the expectation fails, which is when url holds a value to
      // read.
      EXPECT_FALSE(url.has_value()) << "parsed as " << url->href();
      continue;
    }
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->href(), c["href"]);
    EXPECT_EQ(url->protocol(), c["protocol"]);
    EXPECT_EQ(url->username, c["username"]);
    EXPECT_EQ(url->password, c["password"]);
    EXPECT_EQ(url->host_with_port(), c["host"]);
    EXPECT_EQ(url->hostname(), c["hostname"]);
    EXPECT_EQ(url->port_text(), c["port"]);
    EXPECT_EQ(url->pathname(), c["pathname"]);
    EXPECT_EQ(url->search(), c["search"]);
    EXPECT_EQ(url->hash(), c["hash"]);
    if (c.contains("origin")) {
      EXPECT_EQ(url->origin(), c["origin"]);
    }
  }
  // Pins the number of cases, so a shortened data file can't pass unnoticed.
  EXPECT_EQ(checked, 601);
}

}  // namespace
}  // namespace tolmur
