// The URL parser against Node's built-in URL on the corpus that data/make-url-corpus.mjs wrote.
#include <gtest/gtest.h>

#include "url/url.h"
#include "url_test_support.h"

namespace tolmur {
namespace {

TEST(UrlAgainstNode, EveryCorpusInputAgrees) {
  const auto corpus = test::load_url_cases("url-corpus.json");
  ASSERT_GE(corpus.size(), 300u);
  int mismatches = 0;
  for (const auto& c : corpus) {
    const std::string input = c["input"];
    const std::string base_text = c.value("base", "");
    SCOPED_TRACE("input: " + input + (c.contains("base") ? " base: " + base_text : ""));
    std::optional<Url> base;
    if (c.contains("base")) {
      base = parse_url(base_text);
      ASSERT_TRUE(base.has_value());
    }
    const auto url = parse_url(input, base ? &*base : nullptr);
    const int before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    if (c.value("failure", false)) {
      EXPECT_FALSE(url.has_value()) << "parsed as " << url->href();
    } else if (!url) {
      ADD_FAILURE() << "refused; Node gives " << c["href"];
    } else {
      EXPECT_EQ(url->href(), c["href"]);
      EXPECT_EQ(url->protocol(), c["protocol"]);
      EXPECT_EQ(url->host_with_port(), c["host"]);
      EXPECT_EQ(url->port_text(), c["port"]);
      EXPECT_EQ(url->pathname(), c["pathname"]);
      EXPECT_EQ(url->search(), c["search"]);
      EXPECT_EQ(url->hash(), c["hash"]);
    }
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != before) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

// Node 20's URL differs from the standard here, so these inputs are not in the corpus: ".." at the
// end of a path appends an empty segment even when nothing was left to remove, and a Punycode label
// that decodes to ASCII only is an error of IDNA processing.
TEST(UrlAgainstNode, WhereNodeDepartsTheStandardHolds) {
  const struct {
    const char* input;
    const char* href;  // nullptr: failure
  } cases[] = {
      {"foo:/a/../..", "foo:/"},
      {"foo:/..", "foo:/"},
      {"foo://h/a/../..", "foo://h/"},
      {"http://h/a/../..", "http://h/"},
      {"http://xn--zz-/", nullptr},
      {"http://xn--abc-.com/", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto url = parse_url(c.input);
    if (!c.href) {
      EXPECT_FALSE(url.has_value());
    } else {
      ASSERT_TRUE(url.has_value());
      EXPECT_EQ(url->href(), c.href);
    }
  }
}

}  // namespace
}  // namespace tolmur
