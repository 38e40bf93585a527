/*
 * Runs the commands behind the page's native calls (copying an image, setting the theme, taking
 * the pending path, keeping the refresh token) against fakes, and compares both the answer and
 * what the fakes recorded. Image copies pass size, signature and header checks before a decoder
 * supplied by the test is reached. Theme tests write to a real temporary folder, because the order
 * of saving the file, setting the theme and painting is part of what they check. The secret
 * commands answer through a callback, so their tests also cover a store that answers late.
 */
#include "main/native_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "main/theme_pref.h"
#include "native_fakes.h"
#include "secret_commands_contract.h"

namespace tolmur {
namespace {

using testing::FakeAppPaths;
using testing::FakeClipboard;
using testing::FakeCredentialStore;
using testing::FakeWindow;

// A fixture that cannot be opened reads as no bytes, which shows up as a failed copy rather than
// an exception.
std::vector<std::uint8_t> read_fixture(const std::string& name) {
  std::ifstream file(std::string(TOLMUR_TEST_DATA) + "/png/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A missing file reads as an empty string, so comparing with the expected text also proves that
// the file exists.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A PNG signature and an IHDR chunk of the given size, followed by `total` - 24 more bytes of junk.
std::vector<std::uint8_t> png_with_header(std::uint32_t width, std::uint32_t height, std::size_t total) {
  // The 8-byte signature, the chunk length 13 and the chunk type make 16 bytes; width and height
  // bring the header to 24.
  std::vector<std::uint8_t> bytes = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height}) {
    // PNG stores numbers with the high byte first: 5000 is 0x1388 and becomes 0, 0, 0x13, 0x88.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // This step only pads, and the next one only cuts. A total of 64 gets 40 bytes of junk, while 23
  // loses the last byte of the height, one short of a full header.
  bytes.resize(std::max(total, bytes.size()), 0xA5);
  bytes.resize(total);
  return bytes;
}

class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char name[] = "/tmp/tolmur-native-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// ---- copy_image ----

struct CopyCase {
  // Also becomes the name of the test, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<std::uint8_t> png;
  const char* answer;  // the failure text
  bool decodes;        // whether the decoder may be reached

  // Without this a failing case would be printed from its raw contents, and two of the cases are
  // about kMaxPngBytes long.
  friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }
};

class CopyImageChecks : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyImageChecks, RefusesBeforeOrAtDecoding) {
  const CopyCase& c = GetParam();
  FakeClipboard clipboard;
  int decodes = 0;
  // Counting the calls to the real decoder separates a refusal by the early checks from one by the
  // decoder, which the answer text alone would not show.
  PngDecoder counting = [&](std::span<const std::uint8_t> png) {
    ++decodes;
    return decode_png(png);
  };
  EXPECT_EQ(copy_image(clipboard, c.png, counting), CommandResult::fail(c.answer));
  EXPECT_EQ(decodes, c.decodes ? 1 : 0);
  EXPECT_TRUE(clipboard.copied.empty());
}

// The pixel limit lies between 5000 * 4000 = 20,000,000, which reaches the decoder, and 5000 *
// 4001 = 20,005,000, which does not. With both sides at 0xFFFFFFFF the product cut to 32 bits
// would be 1 and pass, so it has to be computed in 64 bits. Cases that expect "Invalid image" have
// an acceptable header and junk after it, so only the decoder can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Limits, CopyImageChecks,
    ::testing::Values(
        CopyCase{"OneByteOverTheLimit", png_with_header(1, 1, kMaxPngBytes + 1), "Image too large", false},
        CopyCase{"AtTheLimitWithCorruptBody", png_with_header(1, 1, kMaxPngBytes), "Invalid image", true},
        CopyCase{"TwentyThreeBytes", png_with_header(1, 1, 23), "Invalid PNG", false},
        CopyCase{"WrongSignature", [] { auto p = png_with_header(1, 1, 64); p[1] = 'Q'; return p; }(),
                 "Invalid PNG", false},
        CopyCase{"NoBytes", {}, "Invalid PNG", false},
        CopyCase{"HeaderOfMorePixelsThanAllowed", png_with_header(5000, 4001, 64), "Image too large", false},
        CopyCase{"HeaderProductBeyond32Bits", png_with_header(0xFFFFFFFF, 0xFFFFFFFF, 64), "Image too large", false},
        CopyCase{"HeaderAtThePixelLimitIsDecoded", png_with_header(5000, 4000, 64), "Invalid image", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyImage, DecodedSizeIsCheckedAgainAfterDecoding) {
  FakeClipboard clipboard;
  // The header claims 1 x 1 and passes the early check, so only a second check on the decoder's
  // own result can refuse this image.
  PngDecoder oversized = [](std::span<const std::uint8_t>) { return RgbaImage{5000, 4001, {}}; };
  EXPECT_EQ(copy_image(clipboard, png_with_header(1, 1, 64), oversized), CommandResult::fail("Image too large"));
  EXPECT_TRUE(clipboard.copied.empty());
}

struct FixtureCase {
  const char* file;
  std::vector<std::uint8_t> rgba;

  friend void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.file; }
};

class CopyImageFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(CopyImageFixtures, ReachTheClipboardAsRgba) {
  FakeClipboard clipboard;
  EXPECT_EQ(copy_image(clipboard, read_fixture(GetParam().file), decode_png), CommandResult::ok());
  ASSERT_EQ(clipboard.copied.size(), 1u);
  EXPECT_EQ(clipboard.copied[0], (RgbaImage{2, 2, GetParam().rgba}));
}

// Whatever the file's colour type, four 8-bit channels per pixel come out: palette entries are
// looked up together with their alpha (64 for the blue one), and 16-bit samples are reduced to 8
// bits with alpha 255 added.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, CopyImageFixtures,
    ::testing::Values(FixtureCase{"rgba8_2x2.png", {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40}},
                      FixtureCase{"palette_2x2.png", {255, 0, 0, 255, 0, 0, 255, 64, 0, 0, 255, 64, 255, 0, 0, 255}},
                      FixtureCase{"rgb16_2x2.png",
                                  {255, 0, 128, 255, 0x12, 0x56, 0x9A, 255, 0, 0, 0, 255, 1, 2, 3, 255}}));

TEST(CopyImage, AnswersTheClipboardsFailure) {
  FakeClipboard clipboard;
  // The image itself is good, so the failure can only come from the clipboard, and its text has to
  // be passed on unchanged.
  clipboard.failure = "the clipboard is held by another program";
  EXPECT_EQ(copy_image(clipboard, read_fixture("rgba8_2x2.png"), decode_png),
            CommandResult::fail("the clipboard is held by another program"));
}

// ---- set_theme ----

class SetTheme : public ::testing::Test {
 protected:
  // Neither of the two lower folders exists yet, so set_theme has to create the whole chain.
  SetTheme() { paths.dir = folder.path() / "config" / "com.tolmur.desktop"; }

  NativeCommandPorts ports(FakeWindow* window) {
    // The lambda holds the bare pointer, so the window must outlive the ports; nullptr stands for
    // having no main window.
    return NativeCommandPorts{paths, [window] { return window; }, store, clipboard, pending};
  }
  // Needs paths.dir to be set; it must not be called after a test has reset it.
  std::filesystem::path theme_file() const { return *paths.dir / "theme"; }

  TemporaryFolder folder;
  FakeAppPaths paths;
  FakeCredentialStore store;
  FakeClipboard clipboard;
  PendingPath pending;
};

TEST_F(SetTheme, WritesThePreferenceVerbatimAndCreatesTheFolder) {
  FakeWindow window;
  EXPECT_EQ(set_theme(ports(&window), " dark ", true), CommandResult::ok());
  EXPECT_EQ(read_text(theme_file()), " dark ");
  // The second text is one character shorter than " dark ", so a write that did not truncate the
  // file would leave "light " behind.
  EXPECT_EQ(set_theme(ports(&window), "light", false), CommandResult::ok());
  EXPECT_EQ(read_text(theme_file()), "light");
}

TEST_F(SetTheme, BackgroundFollowsDarkAndThemeFollowsPref) {
  struct Case {
    const char* pref;
    bool dark;
    std::vector<std::string> calls;
  };
  // The preference alone picks the theme, and the flag alone picks the colour, even where the two
  // disagree as in the first row. "Dark" with a capital is not recognised and counts as system.
  const Case cases[] = {
      {"dark", false, {"theme dark", "window #F4F1EAFF", "webview #F4F1EAFF"}},
      {"dark", true, {"theme dark", "window #151413FF", "webview #151413FF"}},
      {"light", true, {"theme light", "window #151413FF", "webview #151413FF"}},
      {"system", true, {"theme system", "window #151413FF", "webview #151413FF"}},
      {"Dark", false, {"theme system", "window #F4F1EAFF", "webview #F4F1EAFF"}},
  };
  for (const Case& c : cases) {
    FakeWindow window;
    EXPECT_EQ(set_theme(ports(&window), c.pref, c.dark), CommandResult::ok()) << c.pref;
    EXPECT_EQ(window.calls, c.calls) << c.pref << " " << c.dark;
  }
}

TEST_F(SetTheme, WebViewIsPaintedOnlyAfterTheWindowWas) {
  FakeWindow window;
  // The window's paint call is still recorded, but the web view's must not follow, and the failure
  // does not change the answer.
  window.background_fails = true;
  EXPECT_EQ(set_theme(ports(&window), "dark", true), CommandResult::ok());
  EXPECT_EQ(window.calls, (std::vector<std::string>{"theme dark", "window #151413FF"}));
}

TEST_F(SetTheme, AThemeFailureIsAnsweredAndNothingIsPainted) {
  FakeWindow window;
  window.theme_failure = "theme refused";
  EXPECT_EQ(set_theme(ports(&window), "dark", true), CommandResult::fail("theme refused"));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"theme dark"}));
  // The preference is saved before the theme is applied, so it stays on disk although the command
  // answers with a failure.
  EXPECT_EQ(read_text(theme_file()), "dark");
}

TEST_F(SetTheme, WithoutAWindowTheFileIsStillWritten) {
  EXPECT_EQ(set_theme(ports(nullptr), "dark", true), CommandResult::ok());
  EXPECT_EQ(read_text(theme_file()), "dark");
}

TEST_F(SetTheme, AFolderThatCannotBeMadeIsIgnored) {
  // A regular file named config makes creating config/com.tolmur.desktop fail. The temporary
  // stream closes at the end of this statement, so the file is there before set_theme runs.
  std::ofstream(folder.path() / "config") << "a file where the folder would go";
  FakeWindow window;
  EXPECT_EQ(set_theme(ports(&window), "dark", true), CommandResult::ok());
  // The theme, window and web view calls all still happen, although nothing could be saved.
  EXPECT_EQ(window.calls.size(), 3u);
  paths.dir.reset();
  EXPECT_EQ(set_theme(ports(&window), "dark", true), CommandResult::ok());
}

TEST_F(SetTheme, AMissingDarkIsRefusedBeforeAnythingIsWritten) {
  FakeWindow window;
  const nlohmann::json args = {{"pref", "dark"}};
  try {
    // Goes through the dispatcher because that is where the arguments are taken out of the JSON; a
    // direct call to set_theme could not leave the flag out.
    app_invoke_handler(ports(&window), CommandCall{"set_theme", args});
    FAIL() << "expected an invalid argument";
  } catch (const InvalidArgument& invalid) {
    EXPECT_NE(std::string(invalid.what()).find("`dark`"), std::string::npos) << invalid.what();
    EXPECT_NE(std::string(invalid.what()).find("`set_theme`"), std::string::npos) << invalid.what();
  }
  EXPECT_FALSE(std::filesystem::exists(theme_file()));
  EXPECT_TRUE(window.calls.empty());
}

// ---- parse_theme_pref and the saved file ----

TEST(ParseThemePref, OnlyExactLightOrDarkAfterTrimming) {
  // Trimming covers Unicode white space such as U+00A0 and U+3000, but not the zero-width space
  // U+200B, which is not white space. The match is case-sensitive, and a byte that is not valid
  // UTF-8 makes the whole text count as System.
  const std::pair<const char*, ThemePref> cases[] = {
      {" dark\n", ThemePref::Dark},          {"dark", ThemePref::Dark},
      {"\t light \r\n", ThemePref::Light},   {"\u00A0dark\u3000", ThemePref::Dark},
      {"Dark", ThemePref::System},           {"", ThemePref::System},
      {"system", ThemePref::System},         {"da rk", ThemePref::System},
      {"dark\xFF", ThemePref::System},       {"\u200Bdark", ThemePref::System},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_theme_pref(text), expected) << '"' << text << '"';
}

TEST(ReadSavedThemePref, ReadsWhatSetThemeWrote) {
  TemporaryFolder folder;
  FakeAppPaths paths;
  EXPECT_EQ(read_saved_theme_pref(paths), ThemePref::System);  // no folder at all
  paths.dir = folder.path();
  EXPECT_EQ(read_saved_theme_pref(paths), ThemePref::System);  // no file
  std::ofstream(folder.path() / "theme", std::ios::binary) << " dark\n";
  EXPECT_EQ(read_saved_theme_pref(paths), ThemePref::Dark);
  // Opening the stream again truncates the file, so nothing of " dark\n" is left. The bad byte
  // spoils the whole text, even though a valid word follows it.
  std::ofstream(folder.path() / "theme", std::ios::binary) << "\xFF light";
  EXPECT_EQ(read_saved_theme_pref(paths), ThemePref::System);
}

// ---- take_pending_path ----

TEST(TakePendingPath, AnswersThePathOnceThenNull) {
  PendingPath pending;
  // An ok answer without a value is the null the page receives when no path is waiting.
  EXPECT_EQ(take_pending_path(pending), CommandResult::ok());
  pending.replace("/c/abc?m=3");
  EXPECT_EQ(take_pending_path(pending), CommandResult::ok("/c/abc?m=3"));
  EXPECT_EQ(take_pending_path(pending), CommandResult::ok());
}

// ---- secrets ----

using testing::SecretCommandsContract;
// The same contract that the real keyring store has to meet. No wait function is given here, as
// the fake needs no event loop to answer.
INSTANTIATE_TEST_SUITE_P(FakeStore, SecretCommandsContract,
                         ::testing::Values(testing::StoreFactory{"FakeCredentialStore", [] {
                           return std::unique_ptr<platform::CredentialStore>(std::make_unique<FakeCredentialStore>());
                         }}));

CommandResult get(FakeCredentialStore& store) {
  return testing::answer_of([&](Answer answer) { secret_get(store, std::move(answer)); }, nullptr);
}
CommandResult set(FakeCredentialStore& store, std::optional<std::string> value) {
  return testing::answer_of([&](Answer answer) { secret_set(store, value, std::move(answer)); }, nullptr);
}

TEST(Secrets, UseTheRefreshTokenEntry) {
  FakeCredentialStore store;
  ASSERT_EQ(set(store, "t1"), CommandResult::ok());
  EXPECT_EQ(store.items, (std::map<std::pair<std::string, std::string>, std::string>{
                             {{"com.tolmur.desktop", "refresh-token"}, "t1"}}));
}

TEST(Secrets, StoreFailuresOnSetAnswerTheirText) {
  FakeCredentialStore store;
  store.unreachable = "no store";
  EXPECT_EQ(set(store, "t1"), CommandResult::fail("no store"));
  store.unreachable.reset();
  store.write_failure = "locked";
  EXPECT_EQ(set(store, "t1"), CommandResult::fail("locked"));
  // write_failure is still set, so getting this text rather than "locked" shows that both null and
  // the empty string remove the entry instead of writing it.
  store.remove_failure = "cannot delete";
  EXPECT_EQ(set(store, std::nullopt), CommandResult::fail("cannot delete"));
  EXPECT_EQ(set(store, ""), CommandResult::fail("cannot delete"));
}

TEST(Secrets, EveryFailureOfGetIsNull) {
  FakeCredentialStore store;
  // With the token present, an empty answer below can only come from the failure and not from a
  // missing entry.
  store.items[{"com.tolmur.desktop", "refresh-token"}] = "t1";
  store.unreachable = "no store";
  EXPECT_EQ(get(store), CommandResult::ok());
  store.unreachable.reset();
  store.read_failure = "locked";
  EXPECT_EQ(get(store), CommandResult::ok());
  store.read_failure.reset();
  // The literal is split because a hex escape takes in every hex digit that follows, and "\xFF1"
  // would be a single escape too large for a char.
  store.items[{"com.tolmur.desktop", "refresh-token"}] = "t\xFF" "1";  // not text
  EXPECT_EQ(get(store), CommandResult::ok());
}

TEST(Secrets, AnswerWhenTheStoreDoes) {
  FakeCredentialStore store;
  // While this is set the fake keeps its answers back until answer_held, as a slow store would.
  store.holding = true;
  std::vector<CommandResult> answers;
  secret_set(store, "t1", [&](CommandResult r) { answers.push_back(std::move(r)); });
  secret_get(store, [&](CommandResult r) { answers.push_back(std::move(r)); });
  EXPECT_TRUE(answers.empty());
  store.answer_held();
  // The answers come in the order of the calls, and the read already sees the token written by the
  // call before it.
  EXPECT_EQ(answers, (std::vector<CommandResult>{CommandResult::ok(), CommandResult::ok("t1")}));
}

}  // namespace
}  // namespace tolmur
