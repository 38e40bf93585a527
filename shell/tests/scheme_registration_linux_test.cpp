/*
 * Runs the Linux scheme registration on real files under a temporary folder, passed in through
 * XdgUserFiles in place of the user's own. Each registration test prepares the files it needs,
 * registers, and reads the resulting text back. The ordinary handler takes the scheme over from
 * another program, while the development handler takes it only when it is free or already its own.
 * The last test needs no files and covers how links are picked from the command line.
 */
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "main/file_text.h"
#include "platform/linux/deep_links_linux.h"

namespace tolmur {
namespace {

namespace fs = std::filesystem;

class SchemeRegistration : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    root_ = fs::path(testing::TempDir()) / ("scheme-test-" + std::to_string(::getpid()));
    // The root is removed but not created, so the first test also shows that registration makes
    // the folders it needs.
    fs::remove_all(root_);
    files_ = {root_ / "data" / "applications", root_ / "config" / "mimeapps.list"};
  }
  void TearDown() override { fs::remove_all(root_); }

  // What the system's own tool answers for the scheme with these folders.
  std::string query_default() const {
    // Without the two desktop variables, xdg-mime does not turn to a particular desktop's own
    // tools, and the XDG homes point it at the files under test.
    const std::string command = "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION XDG_DATA_HOME='" +
                                (root_ / "data").string() + "' XDG_CONFIG_HOME='" + (root_ / "config").string() +
                                "' xdg-mime query default x-scheme-handler/tolmur 2>/dev/null";
    std::string out;
    // If the shell cannot be started the answer stays empty, which the comparison in the test then
    // reports.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      std::array<char, 256> buffer{};
      while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
      ::pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  fs::path root_;
  gtk::XdgUserFiles files_;
  const std::vector<std::string> schemes_{"tolmur"};
};

TEST_F(SchemeRegistration, WritesTheHandlerEntryAndMakesItTheDefault) {
  ASSERT_TRUE(gtk::register_scheme_handler("/opt/tolmur app/tolmur", schemes_, files_).ok());
  const auto entry = read_text_file(files_.applications / "tolmur-handler.desktop");
  ASSERT_TRUE(entry.has_value());
  EXPECT_NE(entry->find("\nExec=\"/opt/tolmur app/tolmur\" %u\n"), std::string::npos) << *entry;
  EXPECT_NE(entry->find("\nMimeType=x-scheme-handler/tolmur;\n"), std::string::npos);
  EXPECT_EQ(read_text_file(files_.mimeapps),
            "[Default Applications]\nx-scheme-handler/tolmur=tolmur-handler.desktop\n");
  // The cross-check with the system's tool runs only where that tool is installed; the file checks
  // above hold without it.
  if (::access("/usr/bin/xdg-mime", X_OK) == 0) {
    EXPECT_EQ(query_default(), "tolmur-handler.desktop");
  }
}

TEST_F(SchemeRegistration, KeepsTheUsersOtherChoices) {
  const std::string before = "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tolmur=old.desktop\n";
  ASSERT_TRUE(write_text_file_atomically(files_.mimeapps, before));
  ASSERT_TRUE(gtk::register_scheme_handler("/usr/bin/tolmur", schemes_, files_).ok());
  EXPECT_EQ(read_text_file(files_.mimeapps),
            "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/tolmur=tolmur-handler.desktop\n");
  // Registering again leaves the files as they are.
  const auto written = fs::last_write_time(files_.mimeapps);
  ASSERT_TRUE(gtk::register_scheme_handler("/usr/bin/tolmur", schemes_, files_).ok());
  // Comparing the text alone would miss a rewrite with the same contents; the modification time
  // shows that no write took place.
  EXPECT_EQ(fs::last_write_time(files_.mimeapps), written);
}

TEST_F(SchemeRegistration, ADevelopmentBuildNeverReplacesTheUsersOwnHandler) {
  const std::string installed = "[Default Applications]\nx-scheme-handler/tolmur=tolmur-handler.desktop\n";
  const std::string installed_entry = "[Desktop Entry]\nExec=/usr/bin/tolmur %u\n";
  ASSERT_TRUE(write_text_file_atomically(files_.mimeapps, installed));
  fs::create_directories(files_.applications);
  ASSERT_TRUE(write_text_file_atomically(files_.applications / "tolmur-handler.desktop", installed_entry));
  // The scheme already belongs to the installed handler, so registering succeeds but must leave
  // both of its files alone.
  ASSERT_TRUE(gtk::register_scheme_handler("/src/build/tolmur", schemes_, files_, gtk::kDevelopmentHandler).ok());
  EXPECT_EQ(read_text_file(files_.mimeapps), installed);
  EXPECT_EQ(read_text_file(files_.applications / "tolmur-handler.desktop"), installed_entry);
  // The development entry is still written, under a name of its own, even though it does not
  // become the default.
  const auto own = read_text_file(files_.applications / "tolmur-development-handler.desktop");
  ASSERT_TRUE(own.has_value());
  EXPECT_NE(own->find("\nExec=/src/build/tolmur %u\n"), std::string::npos);
}

TEST_F(SchemeRegistration, ADevelopmentBuildTakesASchemeNothingHandles) {
  const std::string before = "[Default Applications]\ntext/html=firefox.desktop\n";
  ASSERT_TRUE(write_text_file_atomically(files_.mimeapps, before));
  ASSERT_TRUE(gtk::register_scheme_handler("/src/build/tolmur", schemes_, files_, gtk::kDevelopmentHandler).ok());
  // The default group comes last in this file, so the added line is simply the new end of the
  // text.
  const std::string taken = before + "x-scheme-handler/tolmur=tolmur-development-handler.desktop\n";
  EXPECT_EQ(read_text_file(files_.mimeapps), taken);
  // Its own earlier choice it keeps.
  ASSERT_TRUE(gtk::register_scheme_handler("/src/build/tolmur", schemes_, files_, gtk::kDevelopmentHandler).ok());
  EXPECT_EQ(read_text_file(files_.mimeapps), taken);
}

TEST_F(SchemeRegistration, AFolderThatCannotBeWrittenIsReported) {
  fs::create_directories(root_);
  // A regular file in the folder's place makes creating data/applications fail even for root, whom
  // permission bits would not stop.
  std::ofstream(root_ / "data") << "a file where the folder should be";
  const auto status = gtk::register_scheme_handler("/usr/bin/tolmur", schemes_, files_);
  EXPECT_FALSE(status.ok());
  // The default must not be set when the entry could not be written, or the list would name a
  // desktop file that does not exist.
  EXPECT_FALSE(fs::exists(files_.mimeapps));
}

TEST(LinuxDeepLinks, GivesTheLinkOfTheStartAndItsSchemes) {
  // The first element of the command line is the program itself; the link follows it.
  gtk::LinuxDeepLinks links({{"tolmur"}}, {"/usr/bin/tolmur", "tolmur://auth/callback?x=1"});
  ASSERT_NE(links.schemes(), nullptr);
  EXPECT_EQ(*links.schemes(), std::vector<std::string>{"tolmur"});
  const auto start = links.start_links();
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->at(0).href(), "tolmur://auth/callback?x=1");
  // A start without a link gives nullopt, not an empty list.
  EXPECT_FALSE(gtk::LinuxDeepLinks({{"tolmur"}}, {"/usr/bin/tolmur"}).start_links().has_value());
  // With no schemes configured, a link on the command line is ignored, and registering still
  // reports success.
  gtk::LinuxDeepLinks unconfigured(std::nullopt, {"/usr/bin/tolmur", "tolmur://a/b"});
  EXPECT_EQ(unconfigured.schemes(), nullptr);
  EXPECT_FALSE(unconfigured.start_links().has_value());
  EXPECT_TRUE(unconfigured.register_schemes().ok());
}

}  // namespace
}  // namespace tolmur
