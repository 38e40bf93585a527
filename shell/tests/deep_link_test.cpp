/*
 * Follows a link from its text to its effects: deep_link_to_app_path maps it, the handler emits
 * the path and stores it in PendingPath, and the main window is brought up. The fake app writes
 * events and window requests to one log, so the tests check their order as well as their content.
 * A later start of the program takes a longer way, through an event that the registered listener
 * picks up, so those tests call listen_for_new_urls first.
 */
#include "main/deep_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_app.h"
#include "main/show_main_window.h"
#include "platform/deep_links.h"

namespace tolmur {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::optional<std::string> app_path_of(const std::string& link) {
  const auto url = parse_url(link);
  // Without this a link that fails to parse would look like a refused one, since both end in
  // nullopt.
  if (!url) ADD_FAILURE() << link << " does not parse";
  return url ? deep_link_to_app_path(*url) : std::nullopt;
}

TEST(DeepLinkToAppPath, LinksGiveTheirAppPaths) {
  const struct {
    const char* link;
    std::optional<std::string> path;  // nullopt: refused, or not a link of this program
  } cases[] = {
      {"tolmur://conversaciones/abc/", "/conversaciones/abc"},
      {"tolmur://auth/callback?x=1&y=2", "/auth/sso?x=1&y=2"},
      {"tolmur://auth/callback/", "/auth/sso"},
      {"tolmur://", "/"},
      {"tolmur:foo", "/foo"},
      {"tolmur://Espacios/x#top", "/Espacios/x"},
      {"tolmur://a:8080/b", "/a/b"},
      {"tolmur://a/b?", "/a/b?"},
      {"tolmur://a/b+c", std::nullopt},
      {"tolmur:///x", std::nullopt},
      {"mailto:x", std::nullopt},
      // Single sign-on's return, with a query and with trailing slashes.
      {"tolmur://auth/callback", "/auth/sso"},
      {"tolmur://auth/callback/?state=s&code=c", "/auth/sso?state=s&code=c"},
      {"tolmur://auth/callback///", "/auth/sso"},
      {"tolmur://auth/callback/x", "/auth/callback/x"},
      // Escapes pass as written; a literal letter only passes because the parser escapes it.
      {"tolmur://a/%E2%82%AC", "/a/%E2%82%AC"},
      {"tolmur://a/€", "/a/%E2%82%AC"},
      {"tolmur://a/b c", "/a/b%20c"},
      {"tolmur://a//b", "/a//b"},
      {"tolmur:/x", std::nullopt},
      // The query is not tested, only carried as the parser wrote it.
      {"tolmur://a/b?x=<", "/a/b?x=%3C"},
      {"tolmur://a/b?x=€ y", "/a/b?x=%E2%82%AC%20y"},
      {"TOLMUR://X/Y", "/X/Y"},
      {"tolmur://user:pw@a:8080/b", "/a/b"},
      {"tolmur://a/b:c", std::nullopt},
      {"tolmur://a/b'c", std::nullopt},
      {"tolmur://ñ/x", "/%C3%B1/x"},
      {"tolmurx://a/b", std::nullopt},
      {"https://a/b", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(app_path_of(c.link), c.path);
  }
}

TEST(DeepLinkToAppPath, RefusesANonAsciiLetterThatReachesThePath) {
  Url url = *parse_url("tolmur://a/b");
  // Writes the raw UTF-8 bytes straight into the parsed URL, since the parser would have
  // percent-escaped them and the refusal could not be reached.
  url.path = {"\xC3\xA9"};
  EXPECT_EQ(deep_link_to_app_path(url), std::nullopt);
}

std::vector<Url> urls(std::initializer_list<const char*> links) {
  std::vector<Url> out;
  // Dereferences without a check, so pass only links that parse.
  for (const char* link : links) out.push_back(*parse_url(link));
  return out;
}

// GoogleTest creates a new fixture for every test, so the log and the pending path start out empty
// each time.
struct DeepLinks : ::testing::Test {
  test::FakeApp app;
  PendingPath pending;

  // The listener as the setup hook registers it.
  void listen_for_new_urls() {
    // Captures this, so the listener must not be called after the fixture is gone; the app that
    // receives it is a member of the same fixture.
    app.listen(std::string(platform::kDeepLinkNewUrlEvent),
               [this](std::string_view payload) { deep_link_listener(app, pending, payload); });
  }
};

TEST_F(DeepLinks, AnEmptyListShowsTheWindowOnceAndEmitsNothing) {
  handle_deep_links(app, pending, {});
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(DeepLinks, TwoAcceptedLinksEmitInOrderAndKeepTheSecond) {
  // Both paths are emitted, but the pending slot holds one value and the later link overwrites the
  // earlier. The second take() shows that reading empties the slot.
  handle_deep_links(app, pending, urls({"tolmur://a/one", "tolmur://b/two?x=1"}));
  EXPECT_THAT(app.log, ElementsAre(R"(emit tolmur:navigate "/a/one")", R"(emit tolmur:navigate "/b/two?x=1")",
                                   "unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), "/b/two?x=1");
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(DeepLinks, ARefusedAndAnAcceptedLinkEmitOnce) {
  // A refused link is skipped without stopping the list: the first fails on its plus sign, the
  // second on its scheme, and the third still navigates.
  handle_deep_links(app, pending, urls({"tolmur://a/b+c", "https://elsewhere/x", "tolmur://c/d"}));
  EXPECT_THAT(app.log, ElementsAre(R"(emit tolmur:navigate "/c/d")", "unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), "/c/d");
}

TEST_F(DeepLinks, OnlyRefusedLinksStillShowTheWindow) {
  handle_deep_links(app, pending, urls({"tolmur:///x"}));
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(DeepLinks, WithoutAMainWindowThePathStillWaits) {
  // With no window there is nothing to show, yet the path is still emitted and stored for whoever
  // takes it later.
  app.window.reset();
  handle_deep_links(app, pending, urls({"tolmur://a/b"}));
  EXPECT_THAT(app.log, ElementsAre(R"(emit tolmur:navigate "/a/b")"));
  EXPECT_EQ(pending.take(), "/a/b");
}

TEST_F(DeepLinks, AFailingWindowRequestDoesNotStopTheNext) {
  app.window->fail_requests = true;
  show_main_window(app);
  // The fake logs a request even when it fails, so three entries prove that each step is tried
  // whatever became of the one before.
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
}

TEST_F(DeepLinks, APayloadThatDoesNotReadAsAWholeDoesNothingAtAll) {
  // Reading is all or nothing: the first payload starts with a good link, but the bad second
  // element discards both. That differs from a link that parses and is then refused, which still
  // brings up the window. The last payload holds a byte that is not valid UTF-8.
  const char* payloads[] = {
      R"(["tolmur://a/b", "not a url"])",
      R"(["tolmur://a/b"] x)",
      R"(["tolmur://a/b"]])",
      "",
      "   ",
      R"({"url": "tolmur://a/b"})",
      R"(["tolmur://a/b", 1])",
      R"(["tolmur://a/b", null])",
      R"([["tolmur://a/b"]])",
      R"("tolmur://a/b")",
      R"(["tolmur://a/b")",
      "[\"tolmur://a/\xff\"]",
  };
  for (const char* payload : payloads) {
    SCOPED_TRACE(payload);
    deep_link_listener(app, pending, payload);
    // The log is shared by all rows, so anything a payload caused would show up here.
    EXPECT_THAT(app.log, IsEmpty());
    EXPECT_EQ(pending.take(), std::nullopt);
  }
}

TEST_F(DeepLinks, APayloadWithWhiteSpaceReadsInOrder) {
  deep_link_listener(app, pending, " \n[ \"tolmur://a/one\" ,\t\"tolmur://b/two\"\r\n] \n");
  EXPECT_THAT(app.log, ElementsAre(R"(emit tolmur:navigate "/a/one")", R"(emit tolmur:navigate "/b/two")",
                                   "unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), "/b/two");
}

TEST_F(DeepLinks, AnEmptyArrayPayloadShowsTheWindow) {
  // An empty array is a readable payload and brings up the window, whereas an empty text does
  // nothing.
  deep_link_listener(app, pending, "[]");
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
}

TEST_F(DeepLinks, ASecondStartOfThreeArgumentsOnlyShows) {
  listen_for_new_urls();
  // The listener is registered and the link is a good one, so the extra argument alone keeps it
  // from being published.
  second_instance_callback(app, {"tolmur", "tolmur://a/b", "more"}, "/home/u");
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), std::nullopt);
  EXPECT_THAT(app.links->current_links, IsEmpty());
}

TEST_F(DeepLinks, ASecondStartWithALinkNavigatesAndShowsTwice) {
  listen_for_new_urls();
  second_instance_callback(app, {"tolmur", "TOLMUR://X/Y"}, "/home/u");
  // The callback publishes the link as the parser wrote it, with a lower-case scheme. The listener
  // reacts at once, navigating and showing the window, and then the callback shows it again, hence
  // two runs of the three window requests.
  EXPECT_THAT(app.log, ElementsAre(R"(emit deep-link://new-url ["tolmur://X/Y"])", R"(emit tolmur:navigate "/X/Y")",
                                   "unminimize", "show", "focus", "unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), "/X/Y");
  ASSERT_EQ(app.links->current_links.size(), 1u);
  EXPECT_EQ(app.links->current_links[0].href(), "tolmur://X/Y");
}

TEST_F(DeepLinks, ASecondStartThatIsNoDeepLinkOnlyShows) {
  listen_for_new_urls();
  const std::vector<std::vector<std::string>> command_lines = {
      {"tolmur"},
      {"tolmur", "https://example.com/x"},
      {"tolmur", "not a url"},
      {"tolmur", "tolmurx://a/b"},
  };
  for (const auto& argv : command_lines) {
    SCOPED_TRACE(argv.back());
    // The rows share one app, so the log is emptied before each; otherwise the exact match would
    // fail from the second row on.
    app.log.clear();
    second_instance_callback(app, argv, "/");
    EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  }
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(DeepLinks, ASecondStartWithARefusedLinkOfTheSchemeShowsTwice) {
  listen_for_new_urls();
  // The scheme is configured, so the link is published and the listener runs, but it maps to no
  // app path. That leaves out the navigation and keeps both window runs.
  second_instance_callback(app, {"tolmur", "tolmur:///x"}, "/");
  EXPECT_THAT(app.log, ElementsAre(R"(emit deep-link://new-url ["tolmur:///x"])", "unminimize", "show", "focus",
                                   "unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), std::nullopt);
}

TEST_F(DeepLinks, WithoutTheFacilityOrItsConfigurationASecondStartOnlyShows) {
  listen_for_new_urls();
  // Takes away the schemes first and the whole facility afterwards, because the first step needs
  // the facility to be there.
  app.links->configured_schemes.reset();
  second_instance_callback(app, {"tolmur", "tolmur://a/b"}, "/");
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  app.log.clear();
  app.links.reset();
  second_instance_callback(app, {"tolmur", "tolmur://a/b"}, "/");
  EXPECT_THAT(app.log, ElementsAre("unminimize", "show", "focus"));
  EXPECT_EQ(pending.take(), std::nullopt);
}

}  // namespace
}  // namespace tolmur
